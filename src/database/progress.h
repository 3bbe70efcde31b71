#pragma once

#include <functional>
#include <string>

namespace kiv {

// Receives the status-line text of a long operation ("Reading game 12", "Merging Demo#SLUS-00000").
// May be empty: then no text is built.
using Progress = std::function<void(const std::string&)>;

} // namespace kiv
