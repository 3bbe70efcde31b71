// The real file layer on a POSIX system.

#include "base/work_threads.h"
#include "files/file_reading.h"
#include "files/file_system.h"
#include "files/file_system_private.h"
#include "files/posix_file_steps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kiv {

namespace fs = std::filesystem;

using posix::FileDescriptor;
using posix::systemReason;

namespace {

FileStamp stampOfStatus(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Why a file of this kind is not read: a folder, or anything but a regular file (a pipe or a socket
// would hold the program until another one writes to it, a device could be endless or take a drive);
// empty for a regular file.
std::string refusedForReading(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        return systemReason(EISDIR);
    }
    return S_ISREG(info.st_mode) ? std::string() : std::string(kNotRegularFile);
}

// Opens a regular file for reading and gives its status; anything else is refused before it is opened,
// and so is a file over `limit` when there is one. The open itself never waits (a file swapped for a pipe
// after the look), and what it opened is looked at again. On failure, `error` holds the reason.
FileDescriptor openForReading(const fs::path& path, struct stat& info, std::optional<std::uintmax_t> limit,
                              std::string& error) {
    if (::stat(path.c_str(), &info) != 0) {
        error = systemReason(errno);
        return {};
    }
    if (error = refusedForReading(info); !error.empty()) {
        return {};
    }
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
        error = systemReason(errno);
    } else if (error = refusedForReading(info); !error.empty()) {
        return {};
    } else if (limit && static_cast<std::uintmax_t>(info.st_size) > *limit) {
        error = kTooLarge;
    }
    return fd;
}

// Reads from the descriptor, going on when a signal interrupts the read.
ReadSome readerOf(int fd) {
    return [fd](char* into, std::size_t room, std::string& reason) -> std::optional<std::size_t> {
        for (;;) {
            const ssize_t got = ::read(fd, into, room);
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                reason = systemReason(errno);
                return std::nullopt;
            }
        }
    };
}

// Reads the first `size` bytes of a regular file into `into` in parts side by side, so that the kernel's
// copy of each part runs on its own core, and leaves the file's offset behind them. Gives how many bytes
// from the start were read (fewer when the file is shorter now), or nothing with `error` set.
std::optional<std::size_t> readInParts(int fd, char* into, std::size_t size, std::string& error) {
    const std::size_t parts = workParts(size);
    std::vector<std::size_t> got(parts, 0);
    std::vector<int> failure(parts, 0);
    runInParallel(parts, [&](std::size_t part) {
        const std::size_t from = size * part / parts;
        const std::size_t to = size * (part + 1) / parts;
        while (from + got[part] < to) {
            const ssize_t n =
                ::pread(fd, into + from + got[part], to - from - got[part], static_cast<off_t>(from + got[part]));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                failure[part] = n < 0 ? errno : 0;
                return;
            }
            got[part] += static_cast<std::size_t>(n);
        }
    });
    std::size_t filled = 0;
    for (std::size_t part = 0; part < parts; ++part) {
        if (failure[part] != 0) {
            error = systemReason(failure[part]);
            return std::nullopt;
        }
        filled += got[part];
        if (filled < size * (part + 1) / parts) {
            break; // the file ends inside this part
        }
    }
    if (::lseek(fd, static_cast<off_t>(filled), SEEK_SET) < 0) {
        error = systemReason(errno);
        return std::nullopt;
    }
    return filled;
}

// Reads up to `limit` bytes. `whole`: more than that is refused (the file is too large) rather than cut.
ReadResult readFileUpTo(const fs::path& path, std::size_t limit, bool whole) {
    ReadResult result;
    struct stat info {};
    FileDescriptor fd =
        openForReading(path, info, whole ? std::optional<std::uintmax_t>(limit) : std::nullopt, result.error);
    if (!result.error.empty()) {
        return result;
    }
    const auto expected = static_cast<std::size_t>(info.st_size);
    const int file = fd.get();
    if (workParts(expected) == 1) {
        return readUpTo(readerOf(file), expected, limit, whole); // plain reads: no parts to put in place
    }
    return readUpTo(readerOf(file), expected, limit, whole, [file](char* into, std::size_t size, std::string& reason) {
        return readInParts(file, into, size, reason);
    });
}

class PosixPositionalFile final : public PositionalFile {
public:
    PosixPositionalFile(FileDescriptor fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}
    std::uint64_t size() const override { return size_; }
    std::optional<std::size_t> readAt(std::uint64_t offset, char* into, std::size_t room,
                                      std::string& reason) const override {
        for (;;) {
            const ssize_t got = ::pread(fd_.get(), into, room, static_cast<off_t>(offset));
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                reason = systemReason(errno);
                return std::nullopt;
            }
        }
    }

private:
    FileDescriptor fd_;
    std::uint64_t size_;
};

struct HeldFile final : FileLock::Held {
    explicit HeldFile(FileDescriptor held) : fd(std::move(held)) {}
    FileDescriptor fd;
};

// The existing regular file a write of `path` would replace, with its status; not valid when there is
// none (or none this user can open).
FileDescriptor openWriteTarget(const fs::path& path, struct stat& info) {
    std::string reason;
    const std::optional<posix::WriteTarget> target = posix::resolveWriteTarget(path.string(), reason);
    if (!target || ::fstatat(target->folder.get(), target->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
        return {};
    }
    FileDescriptor fd = posix::openExistingFile(target->folder.get(), target->name.c_str());
    if (fd.valid() && ::fstat(fd.get(), &info) != 0) {
        return {};
    }
    return fd;
}

// Which program holds a lock on the file, as far as the system tells (Linux lists the locks with the
// process that took each): "flock (process 1234)"; empty when it does not tell.
std::string lockHolderOf(const struct stat& file) {
#if defined(__linux__)
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", ::major(file.st_dev), ::minor(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiter's line has "->" after the number.
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        fields >> number >> kind;
        if (kind == "->") {
            continue;
        }
        fields >> mode >> access >> pid >> where;
        if (where != wanted) {
            continue;
        }
        std::string name;
        std::getline(std::ifstream("/proc/" + pid + "/comm"), name);
        return (name.empty() ? "a program" : name) + " (process " + pid + ")";
    }
#else
    (void)file;
#endif
    return {};
}

bool lockWithin(int fd, std::optional<std::chrono::milliseconds> wait) {
    if (!wait) {
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                return false;
            }
        }
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + *wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class RealFileSystem final : public SystemFileSystem {
public:
    ReadResult readWholeFile(const fs::path& path) override { return readWholeFileUpTo(path, kReadLimit); }

    ReadResult readStart(const fs::path& path, std::size_t maxBytes) override {
        return readFileUpTo(path, maxBytes, false);
    }

    ReadResult readInChunks(const fs::path& path, const std::function<void(std::string_view)>& take) override {
        ReadResult result;
        struct stat info {};
        FileDescriptor fd = openForReading(path, info, kReadLimit, result.error);
        if (!result.error.empty()) {
            return result;
        }
        return readInChunksWith(readerOf(fd.get()), take);
    }

    PositionalOpenResult openForPositionalReads(const fs::path& path) override {
        PositionalOpenResult result;
        struct stat info {};
        FileDescriptor fd = openForReading(path, info, kReadLimit, result.error);
        if (result.error.empty()) {
            const auto size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
            result.file = std::make_unique<PosixPositionalFile>(std::move(fd), size);
        }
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
        const FileDescriptor folder(
            ::open(to.parent_path().empty() ? "." : to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid()) {
            ::fsync(folder.get());
        }
        return true;
    }

    std::optional<std::uintmax_t> regularFileSize(const fs::path& path) override {
        struct stat info {};
        if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return std::nullopt;
        }
        return static_cast<std::uintmax_t>(info.st_size);
    }

    std::optional<FileStamp> stampOf(const fs::path& path) override {
        struct stat info {};
        if (path.empty() || ::stat(path.c_str(), &info) != 0) {
            return std::nullopt;
        }
        return stampOfStatus(info);
    }

    LockResult lockForChange(const fs::path& path, std::optional<std::chrono::milliseconds> wait) override {
        // The file is replaced by a rename, so the file locked may no longer be the one at the path by
        // the time the lock is had: then the new one is locked instead.
        for (;;) {
            struct stat locked {};
            FileDescriptor fd = openWriteTarget(path, locked);
            if (!fd.valid()) {
                return {true, FileLock(), {}};
            }
            if (!lockWithin(fd.get(), wait)) {
                if (errno == EWOULDBLOCK) {
                    const std::string holder = lockHolderOf(locked);
                    return {false, FileLock(), std::string(kHeldElsewhere) + (holder.empty() ? "" : ": " + holder),
                            true};
                }
                return {false, FileLock(), systemReason(errno)};
            }
            struct stat now {};
            const FileDescriptor current = openWriteTarget(path, now);
            if (current.valid() && now.st_dev == locked.st_dev && now.st_ino == locked.st_ino) {
                return {true, FileLock(std::make_unique<HeldFile>(std::move(fd)), posix::fileIdOf(locked)), {}};
            }
        }
    }
};

} // namespace

ReadResult readWholeFileUpTo(const fs::path& path, std::size_t limit) {
    return readFileUpTo(path, limit, true);
}

FileSystem& realFileSystem() {
    static RealFileSystem instance;
    return instance;
}

bool sameName(const fs::path& a, const fs::path& b) {
    return a == b;
}

bool isTerminal(StandardStream stream) {
    return ::isatty(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

} // namespace kiv
