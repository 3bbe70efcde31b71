#pragma once
// The file layer: every operating-system call on files lives behind this interface, so that tests can
// make any step fail and the rest of the program never touches the platform.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kiv {

struct ReadResult {
    bool ok = false;
    std::string data;
    std::string error; // the system's reason when !ok
};

struct WriteResult {
    enum class Status { Written, ReadOnlyTarget, Failed };
    Status status = Status::Failed;
    std::string error; // the system's reason when Failed
    bool ok() const { return status == Status::Written; }
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual ReadResult readWholeFile(const std::filesystem::path& path) = 0;
    // Reads the file from start to end and hands it to `take` in consecutive chunks that all pass
    // through one reused buffer, so that a file that is only scanned is never held whole. `data` of the
    // result stays empty. By default the whole file is read and handed over as one chunk.
    virtual ReadResult readInChunks(const std::filesystem::path& path,
                                    const std::function<void(std::string_view chunk)>& take);
    // Reads at most `maxBytes` from the start of the file.
    virtual ReadResult readStart(const std::filesystem::path& path, std::size_t maxBytes) = 0;
    // Writes a temporary file beside the target, flushes it to disk and renames it over the target, so
    // the target holds either its old or its new content. A read-only target is left alone.
    virtual WriteResult replaceFile(const std::filesystem::path& path, std::string_view data) = 0;
    // The same with the content given as pieces written one after the other, so that a text made of
    // parts of others need not be joined first. By default the pieces are joined and replaceFile writes them.
    virtual WriteResult replaceFileWithPieces(const std::filesystem::path& path,
                                              std::span<const std::string_view> pieces);
    virtual bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) = 0;
    // Size of a regular file; nothing for a missing file, a directory or an invalid name.
    virtual std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path& path) = 0;
};

FileSystem& realFileSystem();

// True when the path names a file longer than zero bytes.
bool FileExists(const std::filesystem::path& path, FileSystem& fs = realFileSystem());

// The path with the directory separator appended unless it already ends in one.
std::string AddSlash(std::string path);

} // namespace kiv
