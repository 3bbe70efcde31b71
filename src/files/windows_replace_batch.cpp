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

using windows::Handle;
using windows::openShared;
using windows::systemReason;

// Temporary files held open at once.
constexpr std::size_t kFilesAtOnce = 128;

// Writes in calls of at most 1 GiB, the most one call takes.
bool writeBytes(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), part, &written, nullptr)) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Writes the pieces with as few calls as it takes: small pieces go out together through one buffer.
bool writeAll(HANDLE file, std::span<const std::string_view> pieces) {
    constexpr std::size_t kGathered = std::size_t{1} << 20;
    std::string gathered;
    for (const std::string_view piece : pieces) {
        if (gathered.size() + piece.size() > kGathered) {
            if (!writeBytes(file, gathered)) {
                return false;
            }
            gathered.clear();
        }
        if (piece.size() >= kGathered) {
            if (!writeBytes(file, piece)) {
                return false;
            }
        } else {
            gathered.append(piece);
        }
    }
    return writeBytes(file, gathered);
}

// Flushes the file put in place once more: on NTFS this also writes out the journal that holds its
// move or replacement, which would otherwise wait for the system's own time. Empty when done, else why
// not (the file is in place, but may not survive a power cut).
std::string flushPlaced(const std::wstring& path) {
    const Handle file = openShared(path, GENERIC_WRITE, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file.valid() || !::FlushFileBuffers(file.get())) {
        return systemReason(::GetLastError());
    }
    return {};
}

// A file of the batch on its way in. The target outlives the temporary file, which is written beside it.
struct Pending {
    windows::WriteTarget target;
    std::unique_ptr<windows::TemporaryFile> temporary;
    bool replacing = false;
};

WriteResult failure(std::string reason) {
    WriteResult result;
    result.error = std::move(reason);
    return result;
}

WriteResult readOnly() {
    WriteResult result;
    result.status = WriteResult::Status::ReadOnlyTarget;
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
        // A read-only file is refused to administrators as well, who could clear the flag.
        if ((info.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            result = readOnly();
            return std::nullopt;
        }
    }
    if (exists) {
        // Writable, and removable by the replace, as the system decides for this user; a file another
        // program holds without letting it be removed is in use, and cannot be replaced either.
        const Handle writable(::CreateFileW(targetPath.c_str(), FILE_WRITE_DATA | DELETE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!writable.valid()) {
            const DWORD error = ::GetLastError();
            result = error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION ? failure(systemReason(error))
                                                                                      : readOnly();
            return std::nullopt;
        }
    }
    windows::removeLeftovers(*target);
    Pending pending{std::move(*target), nullptr, exists};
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
        // Put in place in order, up to the first that fails; an earlier failure ends the batch instead.
        std::vector<std::wstring> placed;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const std::string reason = errors[i] != ERROR_SUCCESS ? systemReason(errors[i])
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
