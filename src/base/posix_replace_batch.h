#pragma once
// The safe replace of the real file layer on a POSIX system, for one file or many at once: each file is
// written to a temporary file beside it, made durable and renamed over its target. Many files are made
// durable together, which is what makes a batch fast.

#include "base/file_system.h"

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace kiv::posix {

// One file to replace: where it goes and its content, as pieces written one after the other.
struct Replacement {
    const std::filesystem::path& path;
    std::span<const std::string_view> pieces;
};

// Replaces the files in order, as FileSystem::replaceFiles promises.
std::vector<WriteResult> replaceAll(std::span<const Replacement> files);

} // namespace kiv::posix
