// The safe replace of the real file layer on Windows, for one file or many at once: each file is written
// to a temporary file beside it, flushed and put in place of its target. The files of a batch are
// flushed side by side, which is what makes it fast.

#include "base/work_threads.h"
#include "files/file_system_private.h"
#include "files/windows_file_steps.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace kiv {

namespace {

using windows::flushPlaced;
using windows::Handle;
using windows::openShared;
using windows::systemReason;
using windows::writeAll;

// Temporary files held open at once.
constexpr std::size_t kFilesAtOnce = 128;

// A file of the batch on its way in. The target outlives the temporary file, which is written beside it.
struct Pending {
    windows::WriteTarget target;
    std::unique_ptr<windows::TemporaryFile> temporary;
    bool replacing = false;
    ExpectedTarget expected;
};

WriteResult failure(std::string reason) {
    WriteResult result;
    result.error = std::move(reason);
    return result;
}

// Checks that the existing file may be replaced and writes the temporary file beside it, with the old
// file's identity; nothing, with the result that says why, when the file is not written.
std::optional<Pending> writeTemporary(const Replacement& file, WriteResult& result) {
    std::string reason;
    std::optional<windows::WriteTarget> target = windows::resolveWriteTarget(file.path, reason);
    if (!target) {
        result = failure(reason);
        return std::nullopt;
    }
    const std::wstring targetPath = target->path();
    const std::optional<FileId> found = windows::fileIdAt(targetPath);
    bool exists = false;
    {
        const Handle old = openShared(targetPath, FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
        FILE_BASIC_INFO info{};
        exists = old.valid();
        if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
            result = failure(systemReason(::GetLastError()));
            return std::nullopt;
        }
        if (exists && !::GetFileInformationByHandleEx(old.get(), FileBasicInfo, &info, sizeof info)) {
            result = failure(systemReason(::GetLastError()));
            return std::nullopt;
        }
        if (file.expected.checked && (exists ? found : std::nullopt) != file.expected.file) {
            result = failure(std::string(kReplacedMeanwhile));
            return std::nullopt;
        }
        bool readOnly = false;
        if (std::optional<std::string> why =
                exists ? windows::whyNotReplaceable(targetPath, info.FileAttributes, readOnly) : std::nullopt) {
            result = {readOnly ? WriteResult::Status::ReadOnlyTarget : WriteResult::Status::Failed, std::move(*why)};
            return std::nullopt;
        }
    }
    windows::removeLeftovers(*target);
    Pending pending{std::move(*target), nullptr, exists, file.expected};
    pending.temporary = std::make_unique<windows::TemporaryFile>(pending.target, reason);
    if (pending.temporary->file() == INVALID_HANDLE_VALUE) {
        result = failure(reason);
        return std::nullopt;
    }
    if (!writeAll(pending.temporary->file(), file.pieces)) {
        result = failure(systemReason(::GetLastError()));
        return std::nullopt;
    }
    if (exists) {
        if (reason = pending.temporary->takeIdentityOf(targetPath); !reason.empty()) {
            result = failure(reason);
            return std::nullopt;
        }
    }
    return pending;
}

} // namespace

std::vector<WriteResult> replaceAll(std::span<const Replacement> files) {
    std::vector<WriteResult> results;
    std::optional<WriteResult> stop; // of the first file not written
    for (std::size_t first = 0; first < files.size() && !stop; first += kFilesAtOnce) {
        std::vector<Pending> pending;
        for (std::size_t i = first; i < std::min(files.size(), first + kFilesAtOnce); ++i) {
            WriteResult result;
            std::optional<Pending> written = writeTemporary(files[i], result);
            if (!written) {
                stop = std::move(result);
                break;
            }
            pending.push_back(std::move(*written));
        }
        std::vector<DWORD> errors(pending.size(), ERROR_SUCCESS);
        forEachInParallel(pending.size(), [&](std::size_t i) {
            if (!::FlushFileBuffers(pending[i].temporary->file())) {
                errors[i] = ::GetLastError();
            }
        });
        // Put in place in order, up to the first that fails; an earlier failure ends the batch instead. A
        // file whose path no longer leads to the file expected there is not put in place.
        beforePlacing();
        std::vector<std::wstring> placed;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const ExpectedTarget& expected = pending[i].expected;
            const bool moved = expected.checked && windows::fileIdAt(pending[i].target.path()) != expected.file;
            std::string reason = errors[i] != ERROR_SUCCESS ? systemReason(errors[i])
                                 : moved                    ? std::string(kReplacedMeanwhile)
                                                            : pending[i].temporary->commit(pending[i].replacing);
            if (!reason.empty()) {
                stop = failure(reason);
                break;
            }
            placed.push_back(pending[i].target.path());
        }
        std::vector<std::string> notDurable(placed.size());
        forEachInParallel(placed.size(), [&](std::size_t i) { notDurable[i] = flushPlaced(placed[i]); });
        for (std::string& reason : notDurable) {
            WriteResult& result = results.emplace_back();
            result.status = reason.empty() ? WriteResult::Status::Written : WriteResult::Status::WrittenNotDurable;
            result.error = std::move(reason);
        }
    }
    if (stop) {
        results.push_back(std::move(*stop));
    }
    return results;
}

} // namespace kiv
