#pragma once
// Paths as text: the command line gives them, and messages show them, in UTF-8 on every system. Where
// paths are UTF-16, as on Windows, the characters are converted; elsewhere the path's bytes are the text.
// A path in a message is never passed through the Windows-1252 conversion of database text.

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv {

// The path a UTF-8 text names (a word of the command line); what is not valid UTF-8 becomes U+FFFD
// where paths are UTF-16.
std::filesystem::path pathFromUtf8(std::string_view utf8);

// The path as UTF-8 text, for a message or a report; a lone surrogate of a Windows name becomes U+FFFD.
std::string utf8FromPath(const std::filesystem::path& path);

} // namespace kiv
