#pragma once
// A file system in memory that behaves like the real file layer (a write goes to a temporary file beside
// the target and is renamed over it when complete) and can be told to fail at any of those steps.

#include "files/file_system.h"

#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>

namespace kiv::test {

class MemoryFileSystem final : public FileSystem {
public:
    enum class Fault {
        None,
        WriteFailsHalfWay, // the temporary file gets half the data, then the device reports an error
        DiskFull,          // nothing can be written
        RenameFails,       // the temporary file is complete but cannot replace the target
        FolderSyncFails,   // the file is replaced, but the folder cannot be flushed to disk
        OutOfMemory,       // reading a whole file runs out of memory
    };

    std::map<std::filesystem::path, std::string> files;
    std::set<std::filesystem::path> folders{"/"};
    std::set<std::filesystem::path> readOnlyFiles;
    std::set<std::filesystem::path> readOnlyFolders;
    std::set<std::filesystem::path> devices; // neither files nor folders: never replaced
    Fault writeFault = Fault::None;
    // Another program holds the lock of these files.
    std::set<std::filesystem::path> lockedElsewhere;
    // The files locked now, and whether each write found its target locked.
    std::multiset<std::filesystem::path> locked;
    std::vector<bool> writesUnderLock;
    // How many files were locked at each rename.
    std::vector<std::size_t> locksAtRenames;

    void addFile(const std::filesystem::path& path, std::string data) {
        for (std::filesystem::path folder = path.parent_path(); !folder.empty() && folders.insert(folder).second;
             folder = folder.parent_path()) {
        }
        files[path] = std::move(data);
        versions_[path] = ++lastVersion_;
    }

    // What the file holds; nothing when there is no such file.
    std::optional<std::string> contentOf(const std::filesystem::path& path) const {
        const auto file = files.find(path);
        return file == files.end() ? std::nullopt : std::optional<std::string>(file->second);
    }

    ReadResult readWholeFile(const std::filesystem::path& path) override {
        if (writeFault == Fault::OutOfMemory) {
            throw std::bad_alloc();
        }
        const auto file = files.find(path);
        if (file == files.end()) {
            return {false, {}, folders.count(path) ? "Is a directory" : "No such file or directory"};
        }
        return {true, file->second, {}};
    }

    ReadResult readStart(const std::filesystem::path& path, std::size_t maxBytes) override {
        ReadResult read = readWholeFile(path);
        if (read.data.size() > maxBytes) {
            read.data.resize(maxBytes);
        }
        return read;
    }

    WriteResult replaceFile(const std::filesystem::path& path, std::string_view data) override {
        writesUnderLock.push_back(locked.count(path) > 0);
        if (devices.count(path)) {
            return failed("Not a regular file");
        }
        if (readOnlyFiles.count(path)) {
            return {WriteResult::Status::ReadOnlyTarget, std::string(kReadOnlyFlag)};
        }
        const std::filesystem::path folder = path.parent_path();
        if (!folders.count(folder)) {
            return failed("No such file or directory");
        }
        if (readOnlyFolders.count(folder) || folders.count(path)) {
            return failed(folders.count(path) ? "Is a directory" : "Permission denied");
        }
        // The temporary file of a failed write is removed again: the target is never touched.
        switch (writeFault) {
        case Fault::DiskFull:
            return failed("No space left on device");
        case Fault::WriteFailsHalfWay:
            return failed("Input/output error");
        case Fault::RenameFails:
            return failed("Device or resource busy");
        case Fault::FolderSyncFails:
        case Fault::OutOfMemory:
        case Fault::None:
            break;
        }
        files[path] = std::string(data);
        versions_[path] = ++lastVersion_;
        if (writeFault == Fault::FolderSyncFails) {
            return {WriteResult::Status::WrittenNotDurable, "Input/output error"};
        }
        return {WriteResult::Status::Written, {}};
    }

    bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) override {
        locksAtRenames.push_back(locked.size());
        const auto file = files.find(from);
        if (file == files.end() || !folders.count(to.parent_path())) {
            error = "No such file or directory";
            return false;
        }
        if (files.count(to)) {
            error = "File exists";
            return false;
        }
        // Moving a file changes both folders.
        if (readOnlyFolders.count(from.parent_path()) || readOnlyFolders.count(to.parent_path()) ||
            writeFault == Fault::RenameFails) {
            error = "Permission denied";
            return false;
        }
        files[to] = std::move(file->second);
        files.erase(from);
        versions_[to] = ++lastVersion_;
        return true;
    }

    std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path& path) override {
        const auto file = files.find(path);
        if (file == files.end()) {
            return std::nullopt;
        }
        return file->second.size();
    }

    // Every write or rename gives the file a new stamp of its own, as a replacement by rename does.
    std::optional<FileStamp> stampOf(const std::filesystem::path& path) override {
        const auto file = files.find(path);
        if (file == files.end()) {
            return std::nullopt;
        }
        FileStamp stamp;
        stamp.inode = versions_[path];
        stamp.size = file->second.size();
        return stamp;
    }

    LockResult lockForChange(const std::filesystem::path& path, std::optional<std::chrono::milliseconds>) override {
        if (lockedElsewhere.count(path)) {
            return {false, FileLock(), std::string(kHeldElsewhere), true};
        }
        if (!files.count(path)) {
            return {true, FileLock(), {}};
        }
        return {true, FileLock(std::make_unique<Held>(*this, path), stampOf(path)->id()), {}};
    }

private:
    struct Held final : FileLock::Held {
        Held(MemoryFileSystem& owner, std::filesystem::path path) : files(owner), file(std::move(path)) {
            files.locked.insert(file);
        }
        ~Held() override { files.locked.erase(files.locked.find(file)); }
        MemoryFileSystem& files;
        std::filesystem::path file;
    };

    static WriteResult failed(std::string reason) { return {WriteResult::Status::Failed, std::move(reason)}; }

    std::map<std::filesystem::path, std::uint64_t> versions_;
    std::uint64_t lastVersion_ = 0;
};

} // namespace kiv::test
