// The folder writer of the real file layer on Windows. Each file is written to a temporary file beside
// its name, which the system deletes however the program ends until it is put in place; many are flushed
// side by side, then each is moved to its name without replacing anything there (MoveFileExW without
// MOVEFILE_REPLACE_EXISTING), or, to replace, renamed over the name, which replaces a link there rather
// than what it leads to.

#include "base/work_threads.h"
#include "files/file_system.h"
#include "files/file_system_private.h"
#include "files/windows_file_steps.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace kiv {

namespace {

using windows::Handle;
using windows::openShared;
using windows::systemReason;

// Files written before they are put in place together: each holds a handle until then.
constexpr std::size_t kFilesAtOnce = 512;

// What was seen at a name at one moment. place() compares `id` and `changed` with a later look;
// `attributes` tells a folder from a link, since a link to a folder carries both flags and counts
// as a link here.
struct Entry {
    FileId id;
    DWORD attributes = 0;
    LARGE_INTEGER changed{};
};

// What the name holds now, without following a link; nothing when it holds nothing, with the error in
// `error` (ERROR_FILE_NOT_FOUND for a free name).
std::optional<Entry> entryAt(const std::wstring& path, DWORD& error) {
    const Handle entry = openShared(path, FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
    std::optional<FileId> id;
    FILE_BASIC_INFO basic{};
    if (!entry.valid() || !(id = windows::fileIdOf(entry.get())) ||
        !::GetFileInformationByHandleEx(entry.get(), FileBasicInfo, &basic, sizeof basic)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    return Entry{*id, basic.FileAttributes, basic.ChangeTime};
}

// One file from add() until its result is reported. While `known` is empty, `temporary` holds the
// open, written file; once `known` is set, the remaining steps pass the file over and its
// temporary file is already given up.
struct Pending {
    std::wstring name;
    std::unique_ptr<windows::TemporaryFile> temporary;
    std::optional<Entry> replacing; // the file or link at the name that is to be replaced
    std::optional<FolderFileResult> known;
};

// Collects files in `pending_` and places them in batches: add() writes temporary files and starts
// a batch at 512, finish() places the rest. Without finish(), the files of the last batch are
// neither placed nor reported. `done_` gets one result for each file, in the order added.
class WindowsFolderWriter final : public FolderWriter {
public:
    WindowsFolderWriter(std::wstring folder, FolderWriteOptions options, Done done)
        : folder_(std::move(folder)), options_(options), done_(std::move(done)) {}

    // The name is copied and the data written before the next file is taken, so neither is needed
    // after the call. Adding 1000 files to an empty writer places the first 512 and leaves 488
    // pending.
    void add(std::span<const File> files) override {
        for (const File& added : files) {
            Pending& file = pending_.emplace_back();
            file.name = added.name.native();
            write(file, added.data);
            if (pending_.size() >= kFilesAtOnce) {
                placePending();
            }
        }
    }

    // Returns the first reason a placed file could not be flushed, or an empty string. Such files
    // were still reported as Written, so this is the one sign of it.
    std::string finish() override {
        placePending();
        return notDurable_;
    }

private:
    std::wstring pathOf(const std::wstring& name) const { return folder_ + L'\\' + name; }

    // Leaves the file with either an open temporary file holding its data or a known result.
    // Nothing at the final name is changed yet.
    void write(Pending& file, std::string_view data) {
        const std::wstring path = pathOf(file.name);
        // A separator would lead into another folder, and a colon would name a drive or an NTFS
        // stream instead of a plain file here.
        if (file.name.find_first_of(L"\\/:") != std::wstring::npos) {
            file.known = FolderFileResult::failure(systemReason(ERROR_INVALID_NAME));
            return;
        }
        // Set for an ordinary file only. A link is replaced too, but `replacing` alone records it,
        // so takeIdentityOf() is not called for it.
        bool replacingFile = false;
        // In the other modes the name is not looked at here: the commit in place() fails if it is
        // taken, which also covers a file that appears later.
        if (options_.taken == TakenName::Replace) {
            DWORD error = ERROR_SUCCESS;
            file.replacing = entryAt(path, error);
            if (!file.replacing) {
                // A free name is no failure. `replacing` stays empty, so the commit will not
                // replace a file that turns up there before placing.
                if (error != ERROR_FILE_NOT_FOUND) {
                    file.known = FolderFileResult::failure(systemReason(error));
                    return;
                }
            } else if (const DWORD kind = file.replacing->attributes;
                       (kind & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && (kind & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                file.known = FolderFileResult::failure(std::string(windows::kIsADirectory));
                return;
            } else if (options_.guarded == file.replacing->id) {
                // The id is that of the entry itself, so a link that leads to the guarded file
                // does not match.
                file.known = FolderFileResult::of(FolderFileResult::Status::Guarded);
                return;
            } else if ((kind & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                bool readOnly = false;
                if (std::optional<std::string> why = windows::whyNotReplaceable(path, kind, readOnly)) {
                    file.known = FolderFileResult::of(readOnly ? FolderFileResult::Status::ReadOnlyTarget
                                                               : FolderFileResult::Status::Failed,
                                                      std::move(*why));
                    return;
                }
                replacingFile = true;
            }
        }
        std::string reason;
        const windows::WriteTarget target{Handle(), folder_, file.name};
        file.temporary = std::make_unique<windows::TemporaryFile>(target, reason);
        if (file.temporary->file() == INVALID_HANDLE_VALUE) {
            file.known = FolderFileResult::failure(reason);
        } else if (!windows::writeAll(file.temporary->file(), std::span(&data, 1))) {
            file.known = FolderFileResult::failure(systemReason(::GetLastError()));
        } else if (replacingFile) {
            if (reason = file.temporary->takeIdentityOf(path); !reason.empty()) {
                file.known = FolderFileResult::failure(reason);
            }
        }
        // Gives up the handle at once instead of holding it until the batch is placed.
        if (file.known) {
            file.temporary.reset();
        }
    }

    // Flushes, places, flushes again and reports, in that order. With nothing pending it does no
    // work on files.
    void placePending() {
        std::vector<Pending*> written;
        for (Pending& file : pending_) {
            if (!file.known) {
                written.push_back(&file);
            }
        }
        // The pointers stay valid because nothing is added to `pending_` meanwhile, and each task
        // touches only its own file.
        forEachInParallel(written.size(), [&](std::size_t i) {
            // The contents must reach the disk before the move; otherwise a power loss could leave
            // the final name leading to incomplete data.
            if (!::FlushFileBuffers(written[i]->temporary->file())) {
                written[i]->known = FolderFileResult::failure(systemReason(::GetLastError()));
                written[i]->temporary.reset();
            }
        });
        beforePlacing();
        std::vector<std::wstring> placed;
        // One after another, in the order added: if a batch holds a name twice, the second file
        // finds the first in place and is reported as Kept.
        for (Pending& file : pending_) {
            if (!file.known) {
                file.known = place(file);
                if (file.known->status == FolderFileResult::Status::Written) {
                    placed.push_back(pathOf(file.name));
                }
            }
        }
        // On NTFS a flush of the file put in place also writes out the journal that holds its move.
        std::vector<std::string> notDurable(placed.size());
        forEachInParallel(placed.size(), [&](std::size_t i) { notDurable[i] = windows::flushPlaced(placed[i]); });
        for (std::string& reason : notDurable) {
            // Keeps the first reason that is not empty, across all batches.
            if (notDurable_.empty()) {
                notDurable_ = std::move(reason);
            }
        }
        // Taken out before `done_` is called, so a callback that adds files cannot change the list
        // being walked.
        std::vector<Pending> reported = std::move(pending_);
        pending_.clear();
        for (Pending& file : reported) {
            // `known` is set for every file by now, by write(), the first flush or place().
            done_(std::move(*file.known));
        }
    }

    // Needs a file with no known result, and gives up its temporary file on every path.
    FolderFileResult place(Pending& file) {
        const std::wstring path = pathOf(file.name);
        if (file.replacing) {
            // Another program may have put something else there since it was looked at.
            DWORD error = ERROR_SUCCESS;
            const std::optional<Entry> now = entryAt(path, error);
            // The id shows that another file took the name; the change time shows that the same
            // file was altered. If the entry is gone or cannot be read, the commit goes ahead and
            // decides.
            if (now && (now->id != file.replacing->id || now->changed.QuadPart != file.replacing->changed.QuadPart)) {
                file.temporary.reset();
                return FolderFileResult::of(FolderFileResult::Status::Kept, "changed by another program meanwhile");
            }
        }
        const std::string reason = file.temporary->commit(file.replacing.has_value());
        file.temporary.reset();
        if (reason.empty()) {
            return FolderFileResult::of(FolderFileResult::Status::Written);
        }
        // The name is taken: by what?
        DWORD error = ERROR_SUCCESS;
        // Only a commit that may not replace can fail because of a taken name. When replacing, or
        // when nothing can be read at the name, the commit's own reason is reported.
        const std::optional<Entry> taken = file.replacing ? std::nullopt : entryAt(path, error);
        if (!taken) {
            return FolderFileResult::failure(reason);
        }
        if ((taken->attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
            (taken->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return FolderFileResult::failure(std::string(windows::kIsADirectory));
        }
        return FolderFileResult::of(options_.guarded == taken->id ? FolderFileResult::Status::Guarded
                                                                  : FolderFileResult::Status::Kept);
    }

    std::wstring folder_;
    FolderWriteOptions options_;
    Done done_;
    std::string notDurable_;
    std::vector<Pending> pending_;
};

} // namespace

// Returns null with `error` set unless the path leads to an existing folder whose attributes can
// be read.
std::unique_ptr<FolderWriter> openFolderWriter(const std::filesystem::path& folder, const FolderWriteOptions& options,
                                               FolderWriter::Done done, std::string& error) {
    const std::optional<windows::FullPath> full = windows::fullPathOf(folder, error);
    if (!full) {
        return nullptr;
    }
    if (full->device) {
        error = kNotRegularFile;
        return nullptr;
    }
    std::wstring path = full->text;
    // pathOf() adds its own separator, so a path ending in `\out\\` is cut back to `\out`. At
    // least one character is left.
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();
    }
    const Handle opened = openShared(path, FILE_READ_ATTRIBUTES);
    FILE_BASIC_INFO info{};
    if (!opened.valid() || !::GetFileInformationByHandleEx(opened.get(), FileBasicInfo, &info, sizeof info)) {
        error = systemReason(::GetLastError());
        return nullptr;
    }
    if ((info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = systemReason(ERROR_DIRECTORY);
        return nullptr;
    }
    // Runs before the writer exists, so none of its own temporary files can be there yet.
    windows::removeAllLeftovers(path);
    return std::make_unique<WindowsFolderWriter>(std::move(path), options, std::move(done));
}

} // namespace kiv
