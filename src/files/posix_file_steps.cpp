/*
 * Supplies the steps for replacing a file by way of a temporary one in the same folder. A path is
 * resolved to an open folder and a last name, and the later steps work from that descriptor, so
 * renaming the folder meanwhile does not lead them elsewhere. Content and identity have to be in
 * place before commitAs makes them visible under the target's name; syncFolder then flushes the
 * name itself. A static table of pending files lets a signal handler remove them, and leftovers of
 * ended processes are recognised by the target mark and process number in their names.
 */
#include "files/posix_file_steps.h"

#include "files/file_system.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#if defined(__linux__)
#include <linux/magic.h>
#endif

namespace kiv::posix {

std::string systemReason(int error) {
    return std::strerror(error);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test, assigning an object to itself would close its own descriptor. The
    // exchange leaves the other object at -1, so just one of the two closes the number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool FileDescriptor::close() {
    // The number is given up before the call, so the destructor does not close it a second time
    // even when this fails. The result matters because close can report a write error that came
    // late.
    return ::close(std::exchange(fd_, -1)) == 0;
}

namespace {

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

// /proc and /sys hold descriptors and kernel settings, never a place for a database.
bool onKernelFileSystem(int folder) {
#if defined(__linux__)
    struct statfs info {};
    return ::fstatfs(folder, &info) == 0 && (info.f_type == PROC_SUPER_MAGIC || info.f_type == SYSFS_MAGIC);
#else
    (void)folder;
    return false;
#endif
}

// The kernel's protected-links rule, applied whether or not the system enforces it.
bool linkIsProtected(int folder, const struct stat& link) {
    struct stat info {};
    // A folder that cannot be examined counts as protected, so the link is not followed.
    if (::fstat(folder, &info) != 0) {
        return true;
    }
    // Sticky and writable by everyone, as /tmp is with mode 1777. In such a folder a link is
    // followed only if it belongs to the current user or to the folder's owner.
    const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != ::geteuid() && link.st_uid != info.st_uid;
}

// Empty parts vanish: "/a//b/" gives "a" and "b". A leading or trailing slash is lost with them,
// so the caller has to look for those in the text itself.
std::vector<std::string> pathParts(std::string_view path) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            parts.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::optional<std::string> readLink(int folder, const std::string& name) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
        if (length < 0) {
            return std::nullopt;
        }
        // readlinkat cuts a long text silently, so a result that fills the buffer may be
        // incomplete. A length of 256 in the first buffer leads to another try with 512.
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

FileDescriptor openFolder(int base, const char* name) {
    // O_PATH needs no read permission on the folder and is enough as a base for the *at calls.
    // Listing or flushing needs a real descriptor, which is why other functions here open "."
    // again.
    return FileDescriptor(::openat(base, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

} // namespace

// Walks the path one part at a time and follows links by hand, so that a later rename replaces the
// file a link leads to and not the link. The last name may be missing, which is how a new file is
// made; a missing folder before it is a failure.
std::optional<WriteTarget> resolveWriteTarget(const std::string& path, std::string& reason) {
    auto failWith = [&](std::string_view why) {
        reason = why;
        return std::nullopt;
    };
    if (path.empty()) {
        return failWith(systemReason(ENOENT));
    }
    if (path.back() == '/') {
        return failWith(systemReason(EISDIR));
    }
    // The parts still to walk, the next one last.
    std::vector<std::string> pending = pathParts(path);
    // Reversed so that the next part is taken from the back, and a link's own parts can be put in
    // front of the remaining ones by appending them.
    std::reverse(pending.begin(), pending.end());
    FileDescriptor folder = openFolder(AT_FDCWD, path.front() == '/' ? "/" : ".");
    int links = 0;
    while (folder.valid() && !pending.empty()) {
        const std::string part = std::move(pending.back());
        pending.pop_back();
        const bool last = pending.empty();
        // Opened from the folder reached so far, so ".." after a link means the parent of the
        // folder the link led to. As the last part either one names a folder, not a file.
        if (part == "." || part == "..") {
            if (last) {
                return failWith(systemReason(EISDIR));
            }
            folder = openFolder(folder.get(), part.c_str());
            continue;
        }
        struct stat info {};
        if (::fstatat(folder.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last) {
                return failWith(systemReason(errno));
            }
        } else if (S_ISLNK(info.st_mode)) {
            // Links here, such as those in /proc/self/fd, can stand for an open file whose text is
            // no usable path.
            if (onKernelFileSystem(folder.get())) {
                return failWith(kNotRegularFile);
            }
            if (linkIsProtected(folder.get(), info)) {
                return failWith(systemReason(EACCES));
            }
            const std::optional<std::string> text = readLink(folder.get(), part);
            if (!text) {
                return failWith(systemReason(errno));
            }
            // Counted over the whole walk, not for each part: 40 links are followed and the next
            // one fails, which also ends a loop of links.
            if (++links > kMaxLinks) {
                return failWith(systemReason(ELOOP));
            }
            if (text->empty() || text->back() == '/') {
                return failWith(systemReason(text->empty() ? ENOENT : EISDIR));
            }
            // With "a/l/c" and l leading to "x/y", "c" is pending when l is met; "y" and "x" are
            // added behind it, so the walk goes on with x, y, c. A relative text continues from
            // the folder holding the link, an absolute one from the root.
            std::vector<std::string> target = pathParts(*text);
            pending.insert(pending.end(), target.rbegin(), target.rend());
            if (text->front() == '/') {
                folder = openFolder(AT_FDCWD, "/");
            }
            continue;
        } else if (!last) {
            if (!S_ISDIR(info.st_mode)) {
                return failWith(systemReason(ENOTDIR));
            }
            // O_NOFOLLOW makes the open fail if the folder was exchanged for a link since the look
            // above.
            folder =
                FileDescriptor(::openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            continue;
        }
        if (onKernelFileSystem(folder.get())) {
            return failWith(kNotRegularFile);
        }
        // Beyond not being a link, the last name is not judged here: it may be missing or of
        // another type than a regular file, which the caller has to check.
        return WriteTarget{std::move(folder), part};
    }
    // An invalid folder ended the loop, and errno is still that of the failed openat.
    return failWith(systemReason(folder.valid() ? EISDIR : errno));
}

namespace {

// The temporary files being written, where the signal clean-up finds them without taking a lock.
struct PendingFile {
    // `taken` reserves the slot for one writer; a `folder` of 0 or more tells the signal handler
    // that `name` is complete. The descriptor is borrowed and has to stay open while it stands
    // here.
    std::atomic<bool> taken{false};
    std::atomic<int> folder{-1};
    char name[64] = {};
};
// Room for the files a batch of replaces holds at once, and for saves beside it.
constexpr std::size_t kPendingSlots = 256;
std::array<PendingFile, kPendingSlots> pendingFiles;

constexpr std::array<int, 3> kCleanUpSignals = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kCleanUpSignals.size()> actionsBefore;

void removePendingFiles(int signal, siginfo_t* info, void* context) {
    // The handler may interrupt code that is about to read errno, so its value is put back after
    // the unlinks.
    const int savedErrno = errno;
    for (PendingFile& pending : pendingFiles) {
        const int folder = pending.folder.load();
        if (folder >= 0) {
            ::unlinkat(folder, pending.name, 0);
        }
    }
    errno = savedErrno;
    // Then the signal does what it did before: by default it ends the program, as the original signal.
    for (std::size_t i = 0; i < kCleanUpSignals.size(); ++i) {
        if (kCleanUpSignals[i] != signal) {
            continue;
        }
        const struct sigaction& before = actionsBefore[i];
        // The flag tells which of the two handler forms was set. For the default action the old
        // setting is restored and the signal raised again; it is blocked while this handler runs,
        // so it takes effect on return.
        if ((before.sa_flags & SA_SIGINFO) != 0) {
            before.sa_sigaction(signal, info, context);
        } else if (before.sa_handler == SIG_DFL) {
            ::sigaction(signal, &before, nullptr);
            ::raise(signal);
        } else if (before.sa_handler != SIG_IGN) {
            before.sa_handler(signal);
        }
    }
}

void installCleanUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < kCleanUpSignals.size(); ++i) {
            struct sigaction current {};
            ::sigaction(kCleanUpSignals[i], nullptr, &current);
            // A signal the program ignores (nohup) stays ignored.
            if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) {
                continue;
            }
            // Stored before the handler is installed, because the handler reads it as soon as a
            // signal comes.
            actionsBefore[i] = current;
            struct sigaction cleanUp {};
            cleanUp.sa_sigaction = removePendingFiles;
            // SA_RESTART lets interrupted system calls that can be restarted go on if an earlier
            // handler returns to the program.
            cleanUp.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&cleanUp.sa_mask);
            ::sigaction(kCleanUpSignals[i], &cleanUp, nullptr);
        }
    });
}

int takePendingSlot(int folder, const std::string& name) {
    for (std::size_t i = 0; i < pendingFiles.size(); ++i) {
        bool free = false;
        if (pendingFiles[i].taken.compare_exchange_strong(free, true)) {
            // The length is not checked against the 64 bytes. A name from temporaryName with
            // randomText has at most 41 characters for a ten-digit process number: 14 of prefix,
            // 10, a dash, 12 and 4. A longer pattern needs a larger array.
            std::memcpy(pendingFiles[i].name, name.c_str(), name.size() + 1);
            // Stored last: from here on the signal handler may use the name.
            pendingFiles[i].folder.store(folder);
            return static_cast<int>(i);
        }
    }
    return -1; // more saves at once than slots: this one is left to the next save's clean-up
}

void freePendingSlot(int slot) {
    if (slot >= 0) {
        // The reverse of taking it: the handler must stop seeing the slot before another thread
        // may claim it and overwrite the name.
        pendingFiles[static_cast<std::size_t>(slot)].folder.store(-1);
        pendingFiles[static_cast<std::size_t>(slot)].taken.store(false);
    }
}

// A short mark of the target's name, so that a leftover can be told to belong to it.
std::string nameMark(std::string_view targetName) {
    // Marks are compared with those in names left by earlier runs, so a change to this calculation
    // would leave older leftovers unmatched by removeLeftovers.
    std::uint32_t hash = 2166136261U;
    for (const char c : targetName) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    char text[9];
    // Padded to eight digits, which gives every prefix the same 14 characters; the search for
    // leftovers cuts names at that length.
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

std::string temporaryPrefix(std::string_view targetName) {
    return ".kiv-" + nameMark(targetName) + "-";
}

constexpr std::string_view kTemporarySuffix = ".tmp";

} // namespace

std::string randomText() {
    unsigned char bytes[6];
    // A short or failed answer has all six bytes drawn again from the other source. The result is
    // 12 hex digits either way.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(device());
        }
    }
    char text[2 * sizeof bytes + 1];
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    }
    return text;
}

std::string temporaryName(std::string_view targetName, std::string_view unique) {
    // The process number comes right behind the prefix, where removeLeftoversWhere reads it:
    // prefix, "4321-", the unique text, ".tmp".
    return temporaryPrefix(targetName) + std::to_string(::getpid()) + "-" + std::string(unique) +
           std::string(kTemporarySuffix);
}

// On failure the file stays invalid and `reason` says why. The folder descriptor is not owned and
// has to outlive this object, whose destructor still unlinks through it.
TemporaryFile::TemporaryFile(int folder, std::string_view targetName, mode_t mode, std::string& reason)
    : folder_(folder) {
    installCleanUp();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name_ = temporaryName(targetName, randomText());
        // Known to the clean-up before it exists, so that no moment leaves it behind.
        slot_ = takePendingSlot(folder_, name_);
        // O_EXCL refuses a name that exists, even as a link, so a file of someone else is never
        // opened or cut short.
        file_ = FileDescriptor(
            ::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file_.valid()) {
            created_ = true;
            // Held while it is written: a later save sees that its writer still runs.
            ::flock(file_.get(), LOCK_EX | LOCK_NB);
            return;
        }
        const int error = errno;
        // Freed before the next try: after EEXIST the name belongs to another file, which the
        // signal handler must not remove. Only that error is worth a new random name.
        freePendingSlot(std::exchange(slot_, -1));
        if (error != EEXIST) {
            reason = systemReason(error);
            return;
        }
    }
    reason = systemReason(EEXIST);
}

TemporaryFile::~TemporaryFile() {
    // The slot is freed after the unlink, so a signal in between still finds the file listed. Once
    // committed, the temporary name is no longer this object's to remove.
    if (created_ && !committed_) {
        ::unlinkat(folder_, name_.c_str(), 0);
    }
    freePendingSlot(slot_);
}

bool TemporaryFile::commitAs(std::string_view targetName, Placing placing) {
    const std::string target(targetName);
    // On failure errno tells the caller why, EEXIST for a taken name when nothing may be replaced,
    // and the destructor still removes the temporary file.
    if (placing == Placing::OverAnything ? ::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0
                                         : !placeWithoutReplacing(folder_, name_.c_str(), target.c_str())) {
        return false;
    }
    committed_ = true;
    freePendingSlot(std::exchange(slot_, -1));
    return true;
}

namespace {

// Removes the temporary files of the folder that `ofTarget` takes (given the mark of their target's name)
// and whose programs no longer run.
void removeLeftoversWhere(int folder, const std::function<bool(std::string_view mark)>& ofTarget) {
    // The given descriptor may be an O_PATH one, which cannot be listed.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(listed), ::closedir);
    // From a successful fdopendir on, closedir closes the descriptor too; only after a failure is
    // it closed by hand.
    if (!entries) {
        ::close(listed);
        return;
    }
    const std::size_t prefixSize = temporaryPrefix({}).size(); // the same for every name
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::string_view name = entry->d_name;
        if (name.size() <= prefixSize || !name.ends_with(kTemporarySuffix) || !ofTarget(name.substr(0, prefixSize))) {
            continue;
        }
        // strtol stops at the dash behind the number: "4321-" and what follows gives 4321. Text
        // that is no number gives 0 and is passed over below.
        const pid_t writer = static_cast<pid_t>(std::strtol(name.data() + prefixSize, nullptr, 10));
        // Signal 0 sends nothing and only asks whether the process exists; EPERM means that it
        // does, under another user. This process's own files are left alone since another thread
        // may be writing them.
        if (writer <= 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno == EPERM) {
            continue;
        }
        // O_NONBLOCK keeps the open from waiting should the name be a pipe. The descriptor is
        // needed for the lock test, which fails while the writer holds the lock from the
        // constructor.
        const FileDescriptor leftover(
            ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        // Only this user's own files, and none that a writer still holds (one in another process space).
        if (leftover.valid() && ::fstat(leftover.get(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && ::flock(leftover.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
}

} // namespace

void removeLeftovers(int folder, std::span<const std::string_view> targetNames) {
    // All wanted prefixes are gathered first, so one pass over the folder serves any number of
    // targets.
    std::unordered_set<std::string> prefixes;
    for (const std::string_view targetName : targetNames) {
        prefixes.insert(temporaryPrefix(targetName));
    }
    removeLeftoversWhere(folder, [&](std::string_view prefix) { return prefixes.contains(std::string(prefix)); });
}

void removeAllLeftovers(int folder) {
    const std::string sample = temporaryPrefix({});
    // The prefix handed in has exactly 14 characters, so between the first five and the final dash
    // there are eight to test.
    removeLeftoversWhere(folder, [&](std::string_view prefix) {
        // ".kiv-" + eight hex digits + "-"
        return prefix.starts_with(std::string_view(sample).substr(0, 5)) && prefix.back() == '-' &&
               std::all_of(prefix.begin() + 5, prefix.end() - 1,
                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    });
}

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
        // writev takes at most IOV_MAX pieces in one call; with a limit of 1024, 2500 pieces need
        // at least three calls.
        const auto count = static_cast<int>(std::min(limit, chunks.size() - first));
        const ssize_t written = ::writev(fd, chunks.data() + first, count);
        if (written < 0) {
            // Interrupted before anything was written, so the same chunks are offered again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A short write leaves the rest of a chunk and the chunks after it for the next call.
        auto done = static_cast<std::size_t>(written);
        // With chunks of 10 and 20 bytes and 15 written, the first is passed and `done` falls to
        // 5; the second then starts 5 bytes further on with 15 left.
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

std::string syncFolder(int folder) {
    // Opened anew because fsync does not work on an O_PATH descriptor. An empty return means that
    // the folder was flushed, or that its file system has no such flush.
    const FileDescriptor listed(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed.valid()) {
        return systemReason(errno);
    }
    // Some file systems cannot flush a folder at all; their own guarantees are all there is.
    if (::fsync(listed.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        return systemReason(errno);
    }
    return {};
}

bool flushedWhole(int fd) {
#if defined(__linux__)
    // Linux reports write-back errors from syncfs since 5.8; before that, success proves nothing.
    // So 5.10 and 6.1 pass and 4.19 does not. The kernel is asked once per process.
    static const bool reportsErrors = [] {
        struct utsname system {};
        int major = 0;
        int minor = 0;
        return ::uname(&system) == 0 && std::sscanf(system.release, "%d.%d", &major, &minor) == 2 &&
               (major > 5 || (major == 5 && minor >= 8));
    }();
    struct statfs info {};
    if (!reportsErrors || ::fstatfs(fd, &info) != 0) {
        return false;
    }
    // Only for the file systems listed is the answer of syncfs relied on. False therefore does not
    // mean that data was lost, only that this call cannot vouch for it.
    switch (info.f_type) {
    case EXT4_SUPER_MAGIC: // ext2 and ext3 as well
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return ::syncfs(fd) == 0;
    default:
        return false;
    }
#else
    (void)fd;
    return false;
#endif
}

bool placeWithoutReplacing(int folder, const char* from, const char* to) {
#if defined(__linux__)
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) {
        return true;
    }
    // A file system without the flag: a second name, which is never made over an existing one, then
    // the first name goes.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    // Fails with EEXIST when the name is taken. Until the unlink both names lead to the same file,
    // which is already complete.
    if (::linkat(folder, from, folder, to, 0) != 0) {
        return false;
    }
    ::unlinkat(folder, from, 0);
    return true;
}

std::string whyReadOnly(int folder, const char* name, const struct stat& info) {
    // A rename asks only for rights on the folder, so the file's own protection has to be looked
    // up. The mode comes first because root passes the access test even on a file with mode 0444.
    if ((info.st_mode & 0222) == 0) {
        return std::string(kReadOnlyFlag);
    }
    if (::faccessat(folder, name, W_OK, AT_EACCESS) != 0) {
        return errno == EROFS ? std::string(kReadOnlyFileSystem) : systemReason(errno);
    }
    return {};
}

FileDescriptor openExistingFile(int folder, const char* name) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor fd(::openat(folder, name, O_RDONLY | kFlags));
    // A file that may be written but not read, such as one with mode 0200, still yields a
    // descriptor for reading its owner and mode.
    if (!fd.valid() && errno == EACCES) {
        fd = FileDescriptor(::openat(folder, name, O_WRONLY | kFlags));
    }
    return fd;
}

namespace {

// The names of a file's extended attributes; none where the file system has none.
std::optional<std::vector<std::string>> attributeNames(int fd) {
    std::vector<char> list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            // An empty list, not a failure: without attributes there is nothing to carry over.
            return errno == ENOTSUP ? std::optional<std::vector<std::string>>(std::in_place) : std::nullopt;
        }
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        // ERANGE means that the list grew between the two calls, so its size is asked for again.
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
    std::vector<std::string> names;
    // The names lie one after the other, each ended by a zero byte: for "user.a" and "user.b" the
    // second starts at 7.
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::string_view(list.data() + start, list.size() - start).find('\0');
        names.emplace_back(list.data() + start, end == std::string_view::npos ? list.size() - start : end);
        start += names.back().size() + 1;
    }
    return names;
}

std::optional<std::string> attributeValue(int fd, const std::string& name) {
    std::string value;
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            // The length comes from the system, as a value may hold zero bytes, and is cut to what
            // was read if the value shrank since the first call.
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

std::string attributeFailure(const std::string& name, int error) {
    const std::string what = name == "system.posix_acl_access"    ? "Its access control list"
                             : name == "system.posix_acl_default" ? "Its default access control list"
                                                                  : "Its extended attribute " + name;
    return what + " cannot be kept: " + systemReason(error);
}

// The new file gets exactly the old file's attributes: the ones it took from its folder (a default
// access list) go, the old file's come.
std::string carryAttributes(int from, int to) {
    const auto oldNames = attributeNames(from);
    const auto newNames = attributeNames(to);
    if (!oldNames || !newNames) {
        return "Its extended attributes cannot be read: " + systemReason(errno);
    }
    for (const std::string& name : *newNames) {
        // An attribute that is already gone (ENODATA) counts as removed.
        if (std::find(oldNames->begin(), oldNames->end(), name) == oldNames->end() &&
            ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) {
            return attributeFailure(name, errno);
        }
    }
    for (const std::string& name : *oldNames) {
        const std::optional<std::string> value = attributeValue(from, name);
        if (!value) {
            return attributeFailure(name, errno);
        }
        // Setting some attributes takes rights the user may lack, so one that already has the
        // right value is left alone and causes no failure.
        if (attributeValue(to, name) == value) {
            continue;
        }
        if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
            return attributeFailure(name, errno);
        }
    }
    return {};
}

} // namespace

// The order matters: a change of owner can clear the set-user-ID and set-group-ID bits, so the
// mode follows it, and the access list, which fchmod alters in part, comes last with the
// attributes. Empty when all was carried over.
std::string carryIdentity(int from, const struct stat& old, int to) {
    struct stat now {};
    if (::fstat(to, &now) != 0) {
        return systemReason(errno);
    }
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        // An id of -1 leaves that side as it is. Asking only for what differs lets a user without
        // privileges restore a group of theirs without also requesting an owner.
        const uid_t owner = now.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1);
        const gid_t group = now.st_gid != old.st_gid ? old.st_gid : static_cast<gid_t>(-1);
        if (::fchown(to, owner, group) != 0) {
            return std::string(owner != static_cast<uid_t>(-1) ? "Its owner" : "Its group") +
                   " cannot be kept: " + systemReason(errno);
        }
    }
    const mode_t mode = old.st_mode & 07777;
    if (::fchmod(to, mode) != 0 || ::fstat(to, &now) != 0) {
        return "Its permissions cannot be kept: " + systemReason(errno);
    }
    // The system drops a set-group-ID bit silently for a group the user is not in.
    if ((now.st_mode & 07777) != mode) {
        // No call failed here, so errno holds no reason and EPERM is given in its place.
        return "Its permissions cannot be kept: " + systemReason(EPERM);
    }
    return carryAttributes(from, to);
}

} // namespace kiv::posix
