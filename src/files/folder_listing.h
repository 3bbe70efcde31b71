#pragma once
// The files of one folder, for commands that take a folder in place of files.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiv {

// True when the path names a folder (following links).
bool isFolder(const std::filesystem::path& path);

// Makes the folder, and the folders above it that are missing; false with the system's reason in
// `error` when it cannot.
bool makeFolder(const std::filesystem::path& path, std::string& error);

// Everything in the folder but the folders in it (and links to folders): its files, links to missing
// files, pipes and devices, not what the folders inside it hold, in the byte order of their names;
// nothing when the folder cannot be read, with the system's reason in `error`.
std::optional<std::vector<std::filesystem::path>> filesInFolder(const std::filesystem::path& folder,
                                                                std::string& error);

} // namespace kiv
