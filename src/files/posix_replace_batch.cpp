// The safe replace of the real file layer on a POSIX system, for one file or many at once: each file is
// written to a temporary file beside it, made durable and renamed over its target. The files of a batch
// are made durable together, which is what makes it fast.

#include "base/work_threads.h"
#include "files/file_system_private.h"
#include "files/posix_file_steps.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv {

namespace {

using posix::FileDescriptor;
using posix::flushedWhole;
using posix::syncFolder;
using posix::systemReason;
using posix::TemporaryFile;
using posix::writeAll;
using posix::WriteTarget;

// Temporary files held open at once: far below the usual limit of descriptors, and within the slots of
// the signal clean-up.
constexpr std::size_t kFilesAtOnce = 128;
// From this many temporary files on one file system, one flush of the whole file system is faster than
// a flush of each; for fewer it could cost more, with other programs' writes pending.
constexpr std::size_t kWholeFlushFrom = 16;

struct FolderId {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FolderId&, const FolderId&) = default;
};

// A file of the batch on its way in. The target outlives the temporary file, which works in its folder.
struct Pending {
    std::size_t index = 0;
    FolderId folder;
    WriteTarget target;
    std::unique_ptr<TemporaryFile> temporary;
};

// A folder that files of the batch were renamed into: flushed once, at the end.
struct PlacedFolder {
    FolderId id;
    FileDescriptor fd;
    std::vector<std::size_t> files;
};

class Batch {
public:
    explicit Batch(std::span<const Replacement> files) : files_(files) {}

    std::vector<WriteResult> run() {
        for (std::size_t first = 0; first < files_.size() && !failure_; first += kFilesAtOnce) {
            std::vector<Pending> pending = writeTemporaries(first, std::min(files_.size(), first + kFilesAtOnce));
            flushTemporaries(pending);
            place(pending);
        }
        std::vector<WriteResult> results(placed_);
        for (const PlacedFolder& folder : folders_) {
            const std::string reason = syncFolder(folder.fd.get());
            for (const std::size_t file : folder.files) {
                results[file].status =
                    reason.empty() ? WriteResult::Status::Written : WriteResult::Status::WrittenNotDurable;
                results[file].error = reason;
            }
        }
        if (failure_) {
            results.push_back(std::move(failure_->second));
        }
        return results;
    }

private:
    // The batch ends at the file: the first that is not written.
    void failAt(std::size_t index, WriteResult result) {
        if (!failure_ || index < failure_->first) {
            failure_.emplace(index, std::move(result));
        }
    }
    void failAt(std::size_t index, std::string reason) {
        WriteResult result;
        result.error = std::move(reason);
        failAt(index, std::move(result));
    }

    // Resolves the targets of files [first, end) and writes their temporary files, up to the first
    // that fails. The leftovers of earlier saves are looked for once in each folder.
    std::vector<Pending> writeTemporaries(std::size_t first, std::size_t end) {
        std::vector<Pending> pending;
        for (std::size_t i = first; i < end; ++i) {
            std::string reason;
            std::optional<WriteTarget> target = posix::resolveWriteTarget(files_[i].path.string(), reason);
            struct stat folder {};
            if (target && ::fstat(target->folder.get(), &folder) != 0) {
                reason = systemReason(errno);
                target.reset();
            }
            if (!target) {
                failAt(i, reason);
                break;
            }
            pending.push_back({i, {folder.st_dev, folder.st_ino}, std::move(*target), nullptr});
        }
        removeLeftoversOf(pending);
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (!writeTemporary(pending[i])) {
                pending.resize(i);
                break;
            }
        }
        return pending;
    }

    void removeLeftoversOf(const std::vector<Pending>& pending) {
        std::vector<bool> done(pending.size(), false);
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (done[i]) {
                continue;
            }
            std::vector<std::string_view> names;
            for (std::size_t j = i; j < pending.size(); ++j) {
                if (pending[j].folder == pending[i].folder) {
                    names.push_back(pending[j].target.name);
                    done[j] = true;
                }
            }
            posix::removeLeftovers(pending[i].target.folder.get(), names);
        }
    }

    // Checks that the existing file may be replaced and writes the temporary file beside it, with the
    // old file's identity; false when the file is not written.
    bool writeTemporary(Pending& file) {
        const int folder = file.target.folder.get();
        const char* name = file.target.name.c_str();
        struct stat old {};
        const bool exists = ::fstatat(folder, name, &old, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && errno != ENOENT) {
            failAt(file.index, systemReason(errno));
            return false;
        }
        FileDescriptor oldFile;
        if (exists) {
            // Renaming over a device, a pipe or a folder would put a plain file in its place.
            if (!S_ISREG(old.st_mode)) {
                failAt(file.index, S_ISDIR(old.st_mode) ? systemReason(EISDIR) : std::string(kNotRegularFile));
                return false;
            }
            // Writable as the system decides for this user.
            if (std::string why = posix::whyReadOnly(folder, name, old); !why.empty()) {
                failAt(file.index, {WriteResult::Status::ReadOnlyTarget, std::move(why)});
                return false;
            }
        }
        const ExpectedTarget& expected = files_[file.index].expected;
        if (expected.checked &&
            (exists ? std::optional<FileId>(posix::fileIdOf(old)) : std::nullopt) != expected.file) {
            failAt(file.index, std::string(kReplacedMeanwhile));
            return false;
        }
        if (exists) {
            oldFile = posix::openExistingFile(folder, name);
            if (!oldFile.valid() || ::fstat(oldFile.get(), &old) != 0) {
                failAt(file.index, systemReason(errno));
                return false;
            }
            if (!S_ISREG(old.st_mode)) {
                failAt(file.index, std::string(kNotRegularFile));
                return false;
            }
        }
        std::string reason;
        file.temporary = std::make_unique<TemporaryFile>(folder, file.target.name, exists ? 0600 : 0666, reason);
        const int written = file.temporary->file().get();
        if (written < 0) {
            failAt(file.index, reason);
            return false;
        }
        if (!writeAll(written, files_[file.index].pieces)) {
            failAt(file.index, systemReason(errno));
            return false;
        }
        if (exists) {
            if (reason = posix::carryIdentity(oldFile.get(), old, written); !reason.empty()) {
                failAt(file.index, reason);
                return false;
            }
        }
        return true;
    }

    // Makes the temporary files durable and closes them, up to the first that fails: where many are on
    // one file system that flushes whole, by one flush of it, else each by its own, side by side.
    void flushTemporaries(std::vector<Pending>& pending) {
        std::vector<bool> flushed(pending.size(), false);
        std::vector<int> errors(pending.size(), 0);
        std::vector<std::pair<dev_t, std::size_t>> devices; // and how many files each holds
        for (const Pending& file : pending) {
            const auto device = std::find_if(devices.begin(), devices.end(),
                                             [&](const auto& seen) { return seen.first == file.folder.device; });
            if (device == devices.end()) {
                devices.emplace_back(file.folder.device, 1);
            } else {
                ++device->second;
            }
        }
        for (const auto& [device, count] : devices) {
            const auto onDevice = [device = device](const Pending& file) { return file.folder.device == device; };
            const auto first = std::find_if(pending.begin(), pending.end(), onDevice);
            // The file opened first on the device: syncfs reports the write errors since it was opened.
            const int fd = first->temporary->file().get();
            if (count < kWholeFlushFrom || !flushedWhole(fd)) {
                continue; // a failure is found, and told, by the flush of each file
            }
            for (std::size_t i = 0; i < pending.size(); ++i) {
                flushed[i] = flushed[i] || onDevice(pending[i]);
            }
        }
        std::vector<std::size_t> left;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (!flushed[i]) {
                left.push_back(i);
            }
        }
        forEachInParallel(left.size(), [&](std::size_t k) {
            if (::fsync(pending[left[k]].temporary->file().get()) != 0) {
                errors[left[k]] = errno;
            }
        });
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (errors[i] == 0 && !pending[i].temporary->file().close()) {
                errors[i] = errno;
            }
            if (errors[i] != 0) {
                failAt(pending[i].index, systemReason(errors[i]));
                pending.resize(i);
                return;
            }
        }
    }

    // Renames the temporary files over their targets in order, up to the first that fails.
    // A file whose path no longer leads to the file expected there is not put in place.
    void place(std::vector<Pending>& pending) {
        beforePlacing();
        for (std::size_t i = 0; i < pending.size(); ++i) {
            Pending& file = pending[i];
            const ExpectedTarget& expected = files_[file.index].expected;
            const bool moved = expected.checked && expected.file && !stillThere(file.target, *expected.file);
            const bool placed =
                !moved && file.temporary->commitAs(file.target.name, expected.checked && !expected.file
                                                                         ? TemporaryFile::Placing::OnlyWhereFree
                                                                         : TemporaryFile::Placing::OverAnything);
            if (!placed) {
                failAt(file.index, moved || errno == EEXIST ? std::string(kReplacedMeanwhile) : systemReason(errno));
                pending.resize(i);
                return;
            }
            ++placed_;
            folderOf(file).files.push_back(file.index);
        }
    }

    static bool stillThere(const WriteTarget& target, const FileId& expected) {
        struct stat now {};
        return ::fstatat(target.folder.get(), target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
               posix::fileIdOf(now) == expected;
    }

    PlacedFolder& folderOf(const Pending& file) {
        const auto known = std::find_if(folders_.begin(), folders_.end(),
                                        [&](const PlacedFolder& folder) { return folder.id == file.folder; });
        if (known != folders_.end()) {
            return *known;
        }
        folders_.push_back({file.folder, FileDescriptor(::fcntl(file.target.folder.get(), F_DUPFD_CLOEXEC, 0)), {}});
        return folders_.back();
    }

    std::span<const Replacement> files_;
    std::size_t placed_ = 0; // files 0 to placed_ - 1 are in place
    std::vector<PlacedFolder> folders_;
    std::optional<std::pair<std::size_t, WriteResult>> failure_;
};

} // namespace

std::vector<WriteResult> replaceAll(std::span<const Replacement> files) {
    return Batch(files).run();
}

} // namespace kiv
