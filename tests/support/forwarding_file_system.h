#pragma once
// A file layer that hands every call to another one, for tests that change one step (hold a read back,
// stop a run in the middle of it) and leave the rest as the file layer does it.

#include "files/file_system.h"

namespace kiv::test {

class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

    ReadResult readWholeFile(const std::filesystem::path& path) override { return inner_.readWholeFile(path); }
    ReadResult readInChunks(const std::filesystem::path& path,
                            const std::function<void(std::string_view chunk)>& take) override {
        return inner_.readInChunks(path, take);
    }
    PositionalOpenResult openForPositionalReads(const std::filesystem::path& path) override {
        return inner_.openForPositionalReads(path);
    }
    ReadResult readStart(const std::filesystem::path& path, std::size_t maxBytes) override {
        return inner_.readStart(path, maxBytes);
    }
    WriteResult replaceFile(const std::filesystem::path& path, std::string_view data) override {
        return inner_.replaceFile(path, data);
    }
    WriteResult replaceFileWithPieces(const std::filesystem::path& path, std::span<const std::string_view> pieces,
                                      const ExpectedTarget& expected) override {
        return inner_.replaceFileWithPieces(path, pieces, expected);
    }
    bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) override {
        return inner_.renameFile(from, to, error);
    }
    std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path& path) override {
        return inner_.regularFileSize(path);
    }
    std::optional<FileStamp> stampOf(const std::filesystem::path& path) override { return inner_.stampOf(path); }
    LockResult lockForChange(const std::filesystem::path& path,
                             std::optional<std::chrono::milliseconds> wait = std::nullopt) override {
        return inner_.lockForChange(path, wait);
    }

private:
    FileSystem& inner_;
};

} // namespace kiv::test
