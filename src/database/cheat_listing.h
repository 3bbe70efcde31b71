#pragma once

#include "database/progress.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// The listed names of the cheat entries of a game block: the lines after its header line, up to a
// line that begins with "#" or the end of the last complete line.
std::vector<std::string> listCheatNames(std::string_view block, const Progress& progress = {});

} // namespace kiv
