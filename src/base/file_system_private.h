#pragma once
// Parts of the real file layer that tests reach with smaller numbers than the program uses.

#include "base/file_system.h"

#include <cstddef>
#include <filesystem>

namespace kiv {

// readWholeFile of the real file layer with another limit than kReadLimit.
ReadResult readWholeFileUpTo(const std::filesystem::path& path, std::size_t limit);

} // namespace kiv
