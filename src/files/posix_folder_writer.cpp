// The folder writer of the real file layer on a POSIX system. The folder is opened once and every name is
// a name in it. Each file is written without a name (O_TMPFILE) where the file system allows it, so
// nothing is left behind however the program ends; many are made durable together by one flush of the
// file system, then each gets its name by a link that never replaces anything, or, to replace, by a
// rename over the name, which replaces a link there rather than what it leads to.

#include "base/work_threads.h"
#include "files/file_system.h"
#include "files/file_system_private.h"
#include "files/posix_file_steps.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kiv {

namespace {

using posix::FileDescriptor;
using posix::systemReason;
using posix::TemporaryFile;

// From this many files, one flush of the whole file system is faster than a flush of each.
constexpr std::size_t kWholeFlushFrom = 16;
// Files written before they get their names together: each holds a descriptor until then.
constexpr std::size_t kMostAtOnce = 4096;
constexpr std::size_t kFewestAtOnce = 16;
// Descriptors left for the rest of the program.
constexpr rlim_t kSpareDescriptors = 256;

// As many files at once as the descriptors allow, the limit raised towards what the system lets this
// program have (most systems start programs with 1024 and allow far more).
std::size_t filesAtOnce() {
    static const std::size_t count = [] {
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
            return kFewestAtOnce;
        }
        const rlim_t wanted = kMostAtOnce + kSpareDescriptors;
        if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
            rlimit raised = limit;
            raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(limit.rlim_max, wanted);
            if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
                limit = raised;
            }
        }
        const rlim_t soft = limit.rlim_cur == RLIM_INFINITY ? wanted : limit.rlim_cur;
        const rlim_t room = soft > 2 * kSpareDescriptors ? soft - kSpareDescriptors : soft / 2;
        return std::clamp(static_cast<std::size_t>(room), kFewestAtOnce, kMostAtOnce);
    }();
    return count;
}

// What the name held when it was looked at. The number of a removed file is soon given to the next new
// one: its kind and the time of its last change tell them apart.
struct Seen {
    FileId id;
    mode_t kind = 0;
    timespec changed{};
    explicit Seen(const struct stat& info)
        : id(posix::fileIdOf(info)), kind(info.st_mode & S_IFMT), changed(info.st_ctim) {}
    bool same(const struct stat& now) const {
        return posix::fileIdOf(now) == id && (now.st_mode & S_IFMT) == kind && now.st_ctim.tv_sec == changed.tv_sec &&
               now.st_ctim.tv_nsec == changed.tv_nsec;
    }
};

// A file on its way in.
struct Pending {
    std::string name;
    FileDescriptor nameless;               // the data, where the file system writes files without a name
    std::unique_ptr<TemporaryFile> named;  // the data elsewhere
    std::optional<Seen> replacing;         // the file or link at the name that is to be replaced
    std::optional<FolderFileResult> known; // the result, once known
    int fd() const { return named ? named->file().get() : nameless.get(); }
};

class PosixFolderWriter final : public FolderWriter {
public:
    PosixFolderWriter(FileDescriptor folder, FolderWriteOptions options, Done done)
        : folder_(std::move(folder)), options_(options), done_(std::move(done)),
          // A nameless file gets its name through its descriptor's entry in /proc.
          nameless_(::access("/proc/self/fd", X_OK) == 0), unique_(posix::randomText()) {
        posix::removeAllLeftovers(folder_.get());
    }

    void add(std::span<const File> files) override {
        while (!files.empty()) {
            const std::span<const File> part = files.first(std::min(files.size(), filesAtOnce() - pending_.size()));
            files = files.subspan(part.size());
            // One after the other: made side by side, the files of one folder wait for each other in the
            // system, and take twice as long.
            for (const File& added : part) {
                Pending& file = pending_.emplace_back();
                file.name = added.name.native();
                write(file, added.data);
            }
            if (pending_.size() >= filesAtOnce()) {
                placePending();
            }
        }
    }

    std::string finish() override {
        placePending();
        return placedAny_ ? posix::syncFolder(folder_.get()) : std::string();
    }

private:
    // Writes the file's data, the old file's identity with it when one is replaced; the result is known
    // at once when the file cannot be written or the name must stay as it is.
    void write(Pending& file, std::string_view data) {
        const int folder = folder_.get();
        const char* name = file.name.c_str();
        struct stat old {};
        FileDescriptor oldFile;
        if (options_.taken == TakenName::Replace) {
            if (::fstatat(folder, name, &old, AT_SYMLINK_NOFOLLOW) == 0) {
                const FileId id = posix::fileIdOf(old);
                if (S_ISDIR(old.st_mode)) {
                    file.known = FolderFileResult::failure(systemReason(EISDIR));
                } else if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
                    file.known = FolderFileResult::failure(std::string(kNotRegularFile));
                } else if (options_.guarded == id) {
                    file.known = FolderFileResult::of(FolderFileResult::Status::Guarded);
                } else if (const std::string why = S_ISREG(old.st_mode) ? posix::whyReadOnly(folder, name, old) : "";
                           !why.empty()) {
                    file.known = FolderFileResult::of(FolderFileResult::Status::ReadOnlyTarget, why);
                } else if (S_ISREG(old.st_mode) && !(oldFile = posix::openExistingFile(folder, name)).valid()) {
                    file.known = FolderFileResult::failure(systemReason(errno));
                }
                file.replacing.emplace(old);
            } else if (errno != ENOENT) {
                file.known = FolderFileResult::failure(systemReason(errno));
            }
            if (file.known) {
                return;
            }
        }
        // A replaced file takes the old one's mode below; until then nobody else may read it.
        const mode_t mode = oldFile.valid() ? 0600 : 0666;
        if (nameless_) {
            file.nameless = FileDescriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (!file.nameless.valid() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
                nameless_ = false;
            }
        }
        if (!file.nameless.valid() && !nameless_) {
            std::string reason;
            file.named = std::make_unique<TemporaryFile>(folder, file.name, mode, reason);
            if (!file.named->file().valid()) {
                file.known = FolderFileResult::failure(reason);
                return;
            }
        }
        if (file.fd() < 0) {
            file.known = FolderFileResult::failure(systemReason(errno));
        } else if (!posix::writeAll(file.fd(), std::span(&data, 1))) {
            file.known = FolderFileResult::failure(systemReason(errno));
        } else if (oldFile.valid()) {
            if (std::string reason = posix::carryIdentity(oldFile.get(), old, file.fd()); !reason.empty()) {
                file.known = FolderFileResult::failure(std::move(reason));
            }
        }
    }

    // Makes the data of the files written so far durable, gives each its name and reports them all.
    void placePending() {
        flushData();
        beforePlacing();
        for (Pending& file : pending_) {
            if (!file.known) {
                file.known = place(file);
                placedAny_ = placedAny_ || file.known->status == FolderFileResult::Status::Written;
            }
        }
        std::vector<Pending> reported = std::move(pending_);
        pending_.clear();
        for (Pending& file : reported) {
            done_(std::move(*file.known));
        }
    }

    void flushData() {
        std::vector<Pending*> written;
        for (Pending& file : pending_) {
            if (!file.known) {
                written.push_back(&file);
            }
        }
        if (written.size() >= kWholeFlushFrom && posix::flushedWhole(folder_.get())) {
            return;
        }
        forEachInParallel(written.size(), [&](std::size_t i) {
            if (::fsync(written[i]->fd()) != 0) {
                written[i]->known = FolderFileResult::failure(systemReason(errno));
            }
        });
    }

    FolderFileResult place(Pending& file) {
        const int folder = folder_.get();
        const char* name = file.name.c_str();
        if (file.replacing) {
            // Another program may have put something else there since it was looked at.
            struct stat now {};
            if (::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && !file.replacing->same(now)) {
                return FolderFileResult::of(FolderFileResult::Status::Kept, "changed by another program meanwhile");
            }
        }
        const bool placed =
            file.named ? file.named->commitAs(file.name, file.replacing ? TemporaryFile::Placing::OverAnything
                                                                        : TemporaryFile::Placing::OnlyWhereFree)
                       : placeNameless(file);
        if (placed) {
            return FolderFileResult::of(FolderFileResult::Status::Written);
        }
        return errno == EEXIST && !file.replacing ? taken(name) : FolderFileResult::failure(systemReason(errno));
    }

    // Links the nameless file under its name; to replace, under a temporary name first, which is then
    // renamed over the name. False with errno set when it is not done.
    bool placeNameless(const Pending& file) {
        const int folder = folder_.get();
        const auto linkAs = [&](const std::string& name) {
            // By the descriptor itself where the system lets this program (which needs a right on older
            // systems), else by its entry in /proc, a longer way.
            if (linksByDescriptor_) {
                if (::linkat(file.nameless.get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
                    return true;
                }
                if (errno != ENOENT) {
                    return false;
                }
                linksByDescriptor_ = false;
            }
            const std::string source = "/proc/self/fd/" + std::to_string(file.nameless.get());
            return ::linkat(AT_FDCWD, source.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        };
        if (!file.replacing) {
            return linkAs(file.name);
        }
        const std::string temporary = posix::temporaryName(file.name, unique_ + "-" + std::to_string(++named_));
        if (!linkAs(temporary)) {
            return false;
        }
        if (::renameat(folder, temporary.c_str(), folder, file.name.c_str()) != 0) {
            const int error = errno;
            ::unlinkat(folder, temporary.c_str(), 0);
            errno = error;
            return false;
        }
        return true;
    }

    // The result for a name that was taken when the file was to get it.
    FolderFileResult taken(const char* name) {
        struct stat info {};
        if (::fstatat(folder_.get(), name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return FolderFileResult::failure(systemReason(errno));
        }
        if (S_ISDIR(info.st_mode)) {
            return FolderFileResult::failure(systemReason(EISDIR));
        }
        if (options_.guarded == posix::fileIdOf(info)) {
            return FolderFileResult::of(FolderFileResult::Status::Guarded);
        }
        return FolderFileResult::of(FolderFileResult::Status::Kept);
    }

    FileDescriptor folder_;
    FolderWriteOptions options_;
    Done done_;
    bool nameless_;
    bool linksByDescriptor_ = true;
    std::string unique_; // makes this writer's temporary names its own
    std::size_t named_ = 0;
    bool placedAny_ = false;
    std::vector<Pending> pending_;
};

} // namespace

std::unique_ptr<FolderWriter> openFolderWriter(const std::filesystem::path& folder, const FolderWriteOptions& options,
                                               FolderWriter::Done done, std::string& error) {
    FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.valid()) {
        error = systemReason(errno);
        return nullptr;
    }
    return std::make_unique<PosixFolderWriter>(std::move(opened), options, std::move(done));
}

} // namespace kiv
