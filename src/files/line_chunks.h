#pragma once

#include "files/file_system.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kiv {

// Reads a file in the file layer's chunks and hands on whole lines: every piece handed to `lines` ends
// with a CR LF, a line cut between two chunks is joined first. What follows the last CR LF of the file
// is no line: it is left in `rest`.
ReadResult readLinesInChunks(FileSystem& fs, const std::filesystem::path& path,
                             const std::function<void(std::string_view lines)>& lines, std::string& rest);

} // namespace kiv
