#pragma once
// The ways a write can be let down, each set up on the in-memory file system for one target folder,
// with the system's reason that the user is shown.

#include "support/memory_file_system.h"

#include <filesystem>
#include <string>

namespace kiv::test {

struct WriteFault {
    const char* what;
    MemoryFileSystem::Fault fault;
    enum class Folder { Kept, ReadOnly, Removed } folder;
    const char* reason;

    // Sets the fault up. A removed folder takes the files in it along.
    void injectInto(MemoryFileSystem& files, const std::filesystem::path& folderPath) const {
        files.writeFault = fault;
        if (folder == Folder::ReadOnly) {
            files.readOnlyFolders.insert(folderPath);
        }
        if (folder == Folder::Removed) {
            std::erase_if(files.files, [&](const auto& file) { return file.first.parent_path() == folderPath; });
            files.folders.erase(folderPath);
        }
    }
    // Clears the fault; the removed folder is made again, empty.
    void clearFrom(MemoryFileSystem& files, const std::filesystem::path& folderPath) const {
        files.writeFault = MemoryFileSystem::Fault::None;
        files.readOnlyFolders.erase(folderPath);
        files.folders.insert(folderPath);
    }
};

inline constexpr WriteFault kWriteFaults[] = {
    {"write fails half-way", MemoryFileSystem::Fault::WriteFailsHalfWay, WriteFault::Folder::Kept,
     "Input/output error"},
    {"disk full", MemoryFileSystem::Fault::DiskFull, WriteFault::Folder::Kept, "No space left on device"},
    {"rename fails", MemoryFileSystem::Fault::RenameFails, WriteFault::Folder::Kept, "Device or resource busy"},
    {"read-only folder", MemoryFileSystem::Fault::None, WriteFault::Folder::ReadOnly, "Permission denied"},
    {"folder removed", MemoryFileSystem::Fault::None, WriteFault::Folder::Removed, "No such file or directory"},
};

} // namespace kiv::test
