#include "base/file_system.h"

#include "base/large_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kiv {

namespace fs = std::filesystem;

namespace {

std::string systemReason(int error) {
    return std::strerror(error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports the result: a delayed write error can show up here.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Writes the pieces with as few calls as the system allows: many small pieces go out together.
bool writeAll(int fd, std::span<const std::string_view> pieces) {
    std::vector<iovec> chunks;
    chunks.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        if (!piece.empty()) {
            chunks.push_back({const_cast<char*>(piece.data()), piece.size()});
        }
    }
    const std::size_t limit = static_cast<std::size_t>(IOV_MAX);
    for (std::size_t first = 0; first < chunks.size();) {
        const auto count = static_cast<int>(std::min(limit, chunks.size() - first));
        const ssize_t written = ::writev(fd, chunks.data() + first, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A short write leaves the rest of a chunk and the chunks after it for the next call.
        auto done = static_cast<std::size_t>(written);
        while (first < chunks.size() && done >= chunks[first].iov_len) {
            done -= chunks[first].iov_len;
            ++first;
        }
        if (done > 0) {
            chunks[first].iov_base = static_cast<char*>(chunks[first].iov_base) + done;
            chunks[first].iov_len -= done;
        }
    }
    return true;
}

// Opens a file for reading and gives its status; a folder is refused. On failure, `error` holds the reason.
FileDescriptor openForReading(const fs::path& path, struct stat& info, std::string& error) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        error = systemReason(errno);
    } else if (::fstat(fd.get(), &info) != 0) {
        error = systemReason(errno);
    } else if (S_ISDIR(info.st_mode)) {
        error = systemReason(EISDIR);
    }
    return fd;
}

ReadResult readUpTo(const fs::path& path, std::optional<std::size_t> limit) {
    ReadResult result;
    struct stat info {};
    FileDescriptor fd = openForReading(path, info, result.error);
    if (!result.error.empty()) {
        return result;
    }
    std::size_t expected = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
    if (limit && expected > *limit) {
        expected = *limit;
    }
    // One byte of room beyond the expected size lets the read that meets the end of the file land
    // without growing the buffer, which would copy the whole text once more.
    const std::size_t room = limit ? expected : expected + 1;
    reserveLargeText(result.data, room);
    result.data.resize(room);
    std::size_t filled = 0;
    for (;;) {
        if (limit && filled >= *limit) {
            break;
        }
        if (filled == result.data.size()) {
            // The file grew, or its size is unknown: read on in further chunks.
            result.data.resize(result.data.size() + 65536);
        }
        std::size_t room = result.data.size() - filled;
        if (limit) {
            room = std::min(room, *limit - filled);
        }
        const ssize_t got = ::read(fd.get(), result.data.data() + filled, room);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = systemReason(errno);
            result.data.clear();
            return result;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    result.data.resize(filled);
    result.ok = true;
    return result;
}

fs::path temporaryNameBeside(const fs::path& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(generator() % 1000000000ULL);
    return target.parent_path() / name;
}

bool syncDirectory(const fs::path& directory) {
    FileDescriptor fd(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

class RealFileSystem final : public FileSystem {
public:
    ReadResult readWholeFile(const fs::path& path) override { return readUpTo(path, std::nullopt); }

    ReadResult readStart(const fs::path& path, std::size_t maxBytes) override { return readUpTo(path, maxBytes); }

    ReadResult readInChunks(const fs::path& path, const std::function<void(std::string_view)>& take) override {
        ReadResult result;
        struct stat info {};
        FileDescriptor fd = openForReading(path, info, result.error);
        if (!result.error.empty()) {
            return result;
        }
        // Small enough to stay in the processor cache between the read and the scan of each chunk: at
        // 64 KiB the listing runs as fast as grep, at 256 KiB it takes 1.7 times as long.
        constexpr std::size_t kChunk = 64 * 1024;
        const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
        for (;;) {
            const ssize_t got = ::read(fd.get(), buffer.get(), kChunk);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                result.error = systemReason(errno);
                return result;
            }
            if (got == 0) {
                break;
            }
            take(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
        }
        result.ok = true;
        return result;
    }

    WriteResult replaceFile(const fs::path& path, std::string_view data) override {
        return replaceFileWithPieces(path, std::span(&data, 1));
    }

    WriteResult replaceFileWithPieces(const fs::path& requested, std::span<const std::string_view> pieces) override {
        WriteResult result;
        // Saving through a symbolic link replaces the file it points to, not the link.
        std::error_code ec;
        fs::path target = requested;
        if (fs::is_symlink(requested, ec)) {
            target = fs::weakly_canonical(requested, ec);
            if (ec) {
                target = requested;
            }
        }
        struct stat existing {};
        const bool exists = ::stat(target.c_str(), &existing) == 0;
        if (exists && (existing.st_mode & S_IWUSR) == 0) {
            result.status = WriteResult::Status::ReadOnlyTarget;
            return result;
        }
        // Renaming over a device, a pipe or a folder would put a plain file in its place.
        if (exists && !S_ISREG(existing.st_mode)) {
            result.error = S_ISDIR(existing.st_mode) ? systemReason(EISDIR) : "Not a regular file";
            return result;
        }
        const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;

        fs::path temporary;
        int raw = -1;
        for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
            temporary = temporaryNameBeside(target);
            raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : mode);
            if (raw < 0 && errno != EEXIST) {
                break;
            }
        }
        if (raw < 0) {
            result.error = systemReason(errno);
            return result;
        }
        FileDescriptor fd(raw);
        auto fail = [&](int error) {
            result.error = systemReason(error);
            ::unlink(temporary.c_str());
            return result;
        };
        if (!writeAll(fd.get(), pieces)) {
            return fail(errno);
        }
        if (exists && ::fchmod(fd.get(), mode) != 0) {
            return fail(errno);
        }
        if (::fsync(fd.get()) != 0) {
            return fail(errno);
        }
        if (!fd.close()) {
            return fail(errno);
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            return fail(errno);
        }
        syncDirectory(target.parent_path());
        result.status = WriteResult::Status::Written;
        return result;
    }

    bool renameFile(const fs::path& from, const fs::path& to, std::string& error) override {
        // A rename must not silently replace an existing file: the favourites swap relies on that.
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0) {
            error = systemReason(EEXIST);
            return false;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            error = systemReason(errno);
            return false;
        }
        syncDirectory(to.parent_path());
        return true;
    }

    std::optional<std::uintmax_t> regularFileSize(const fs::path& path) override {
        struct stat info {};
        if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return std::nullopt;
        }
        return static_cast<std::uintmax_t>(info.st_size);
    }
};

} // namespace

ReadResult FileSystem::readInChunks(const fs::path& path, const std::function<void(std::string_view)>& take) {
    ReadResult read = readWholeFile(path);
    if (read.ok) {
        // The whole file arrives as a single chunk, even an empty one; after a failed read `take`
        // is not called.
        take(read.data);
        // The text has been handed over, so the result carries only the outcome.
        read.data.clear();
    }
    return read;
}

WriteResult FileSystem::replaceFileWithPieces(const fs::path& path, std::span<const std::string_view> pieces) {
    std::string data;
    for (std::string_view piece : pieces) {
        data.append(piece);
    }
    return replaceFile(path, data);
}

FileSystem& realFileSystem() {
    static RealFileSystem instance;
    return instance;
}

bool FileExists(const fs::path& path, FileSystem& fileSystem) {
    const auto size = fileSystem.regularFileSize(path);
    // An empty file counts as not existing.
    return size && *size > 0;
}

std::string AddSlash(std::string path) {
    constexpr char separator = static_cast<char>(fs::path::preferred_separator);
    if (path.empty() || path.back() != separator) {
        path.push_back(separator);
    }
    return path;
}

} // namespace kiv
