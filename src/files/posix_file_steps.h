#pragma once
// The steps of a safe replace on a POSIX system, for the real file layer only: finding the file a path
// leads to, the temporary file beside it, and carrying the old file's identity over to the new one.

#include "files/folder_writer.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace kiv::posix {

std::string systemReason(int error);

// The identity of the file a status describes.
inline FileId fileIdOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports the result: a delayed write error can show up here.
    bool close();

private:
    int fd_ = -1;
};

// Where a write lands: a name in an open folder. Everything after the resolution works relative to the
// folder itself, so a folder renamed meanwhile changes nothing.
struct WriteTarget {
    FileDescriptor folder;
    std::string name;
};

// The file that `path` leads to, following symbolic links as the system's protected-links rule allows:
// a link in a sticky, world-writable folder is followed only when it belongs to this user or to the
// folder's owner. Links of /proc (descriptors such as /dev/stdout) and new files there are refused as
// "Not a regular file"; a loop is ELOOP. On failure, `reason` says why.
std::optional<WriteTarget> resolveWriteTarget(const std::string& path, std::string& reason);

// A temporary file beside a target, created exclusively under a short random name of its own (so any
// target name fits and no other user can plant it), held locked while it is written, and removed when
// this object goes without commit(), or when SIGINT, SIGTERM or SIGHUP ends the program meanwhile.
class TemporaryFile {
public:
    // On failure, file() is not valid and `reason` says why.
    TemporaryFile(int folder, std::string_view targetName, mode_t mode, std::string& reason);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    FileDescriptor& file() { return file_; }
    const std::string& name() const { return name_; }
    enum class Placing { OverAnything, OnlyWhereFree };
    // Renames the file to the target's name, over what has it or only where nothing has it (EEXIST); from
    // then on it is the target and no longer removed. False with errno set when it is not done.
    bool commitAs(std::string_view targetName, Placing placing = Placing::OverAnything);

private:
    int folder_;
    std::string name_;
    FileDescriptor file_;
    int slot_ = -1; // where the signal clean-up finds it
    bool created_ = false;
    bool committed_ = false;
};

// Removes the temporary files of earlier saves of the targets named, all in the folder, whose programs
// no longer run. The folder is listed once for them all.
void removeLeftovers(int folder, std::span<const std::string_view> targetNames);
// The same for the temporary files of every target in the folder.
void removeAllLeftovers(int folder);

// A random text, to make a name of one's own.
std::string randomText();
// The name of a temporary file of the target, in the form whose leftovers removeLeftovers finds: a mark
// of the target's name, this program's ID and `unique`, which makes it this file's own.
std::string temporaryName(std::string_view targetName, std::string_view unique);

// Writes the pieces with as few calls as the system allows (many small pieces go out together); false
// with errno set on a failure.
bool writeAll(int fd, std::span<const std::string_view> pieces);

// Flushes the folder's entry list to disk; empty when done, else why not.
std::string syncFolder(int folder);

// Flushes the whole file system of `fd` (syncfs) where that makes its files as durable as a flush of
// each and reports a failed write of any of them: on the local file systems that commit their journal
// on it, from Linux 5.8, which reports write errors to it. Elsewhere it may flush less, or fail
// silently, and nothing is done. True when flushed.
bool flushedWhole(int fd);

// Renames `from` to `to` in the folder unless `to` is taken (then EEXIST), whatever takes it; false
// with errno set when it is not done.
bool placeWithoutReplacing(int folder, const char* from, const char* to);

// Why this user may not replace the existing regular file `name` of the folder, described by `info`: its
// read-only flag, a file system mounted read-only, or the system's reason; empty when it may. A file
// without any write bit is refused to root as well.
std::string whyReadOnly(int folder, const char* name, const struct stat& info);

// The existing file `name` of the folder, opened without side effects: no link followed, no wait on a
// pipe, no terminal taken. A file this user may only write is opened for writing.
FileDescriptor openExistingFile(int folder, const char* name);

// Gives `to` the owner, group, mode, extended attributes and access lists of `from`, described by
// `old`; empty when all were carried over, else what could not be and why.
std::string carryIdentity(int from, const struct stat& old, int to);

} // namespace kiv::posix
