// The real file layer on Windows. Names are wide strings in the long form, so that any name and any
// length the file system allows can be read and saved.

#include "files/file_reading.h"
#include "files/file_system.h"
#include "files/file_system_private.h"
#include "files/windows_file_steps.h"

#include <restartmanager.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace kiv {

namespace fs = std::filesystem;

using windows::Handle;
using windows::openShared;
using windows::systemReason;

namespace {

// Nanoseconds since 1970 of a file time (100-nanosecond steps since 1601).
std::int64_t nanosecondsOf(FILETIME time) {
    constexpr std::int64_t kFrom1601To1970 = 116444736000000000;
    const auto steps = static_cast<std::int64_t>((ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime);
    return (steps - kFrom1601To1970) * 100;
}

std::optional<FileStamp> stampOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info)) {
        return std::nullopt;
    }
    return FileStamp{info.dwVolumeSerialNumber, (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                     (ULONGLONG{info.nFileSizeHigh} << 32) | info.nFileSizeLow, nanosecondsOf(info.ftLastWriteTime)};
}

// An existing entry at the path, opened for `access` with links followed; not valid when there is none.
Handle openExisting(const fs::path& path, DWORD access) {
    std::string reason;
    const std::optional<windows::FullPath> full = windows::fullPathOf(path, reason);
    return full ? openShared(full->text, access) : Handle();
}

// Opens a file on a disk for reading, with its size in `expected`; a device (a console, a pipe, a port)
// is refused before it is opened, since it could hold the program until another writes to it or never
// end, and so is anything else that turns out not to be a file on a disk, and a folder.
windows::Handle openForReading(const fs::path& path, std::optional<std::uintmax_t> limit, std::size_t& expected,
                               std::string& error) {
    const std::optional<windows::FullPath> full = windows::fullPathOf(path, error);
    if (!full) {
        return {};
    }
    if (full->device) {
        error = kNotRegularFile;
        return {};
    }
    Handle file = openShared(full->text, GENERIC_READ);
    if (!file.valid()) {
        error = systemReason(::GetLastError());
        return file;
    }
    expected = 0;
    FILE_STANDARD_INFO info{};
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        error = kNotRegularFile;
    } else if (!::GetFileInformationByHandleEx(file.get(), FileStandardInfo, &info, sizeof info)) {
        error = systemReason(::GetLastError());
    } else if (info.Directory) {
        error = windows::kIsADirectory;
    } else if (limit && static_cast<std::uintmax_t>(info.EndOfFile.QuadPart) > *limit) {
        error = kTooLarge;
    } else {
        expected = static_cast<std::size_t>(info.EndOfFile.QuadPart);
    }
    return file;
}

// One read of at most a gigabyte, at the file's place or at `at`; 0 at its end.
std::optional<std::size_t> readSome(HANDLE file, char* into, std::size_t room, OVERLAPPED* at, std::string& reason) {
    DWORD got = 0;
    const auto part = static_cast<DWORD>(std::min<std::size_t>(room, std::size_t{1} << 30));
    if (::ReadFile(file, into, part, &got, at)) {
        return got;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF) {
        return 0;
    }
    reason = systemReason(error);
    return std::nullopt;
}

ReadSome readerOf(HANDLE file) {
    return [file](char* into, std::size_t room, std::string& reason) {
        return readSome(file, into, room, nullptr, reason);
    };
}

ReadResult readFileUpTo(const fs::path& path, std::size_t limit, bool whole) {
    ReadResult result;
    std::size_t expected = 0;
    const Handle file =
        openForReading(path, whole ? std::optional<std::uintmax_t>(limit) : std::nullopt, expected, result.error);
    if (!result.error.empty()) {
        return result;
    }
    return readUpTo(readerOf(file.get()), expected, limit, whole);
}

class WindowsPositionalFile final : public PositionalFile {
public:
    WindowsPositionalFile(Handle file, std::uint64_t size) : file_(std::move(file)), size_(size) {}
    std::uint64_t size() const override { return size_; }
    std::optional<std::size_t> readAt(std::uint64_t offset, char* into, std::size_t room,
                                      std::string& reason) const override {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        return readSome(file_.get(), into, room, &at, reason);
    }

private:
    Handle file_;
    std::uint64_t size_;
};

struct HeldFile final : FileLock::Held {
    explicit HeldFile(Handle held) : file(std::move(held)) {}
    Handle file;
};

// The lock is on one byte far beyond the end of any file: a lock on Windows keeps every other handle
// from reading or writing the bytes it covers, and the file must stay readable while it is held.
OVERLAPPED lockedByte() {
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFE;
    at.OffsetHigh = 0x7FFFFFFF;
    return at;
}

// Which other programs have the file open, as far as the system tells (the Restart Manager lists them):
// "kivdb.exe (process 1234)"; empty when it does not tell.
std::string holdersOf(const std::wstring& path) {
    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    if (::RmStartSession(&session, 0, key) != ERROR_SUCCESS) {
        return {};
    }
    std::string holders;
    LPCWSTR files[] = {path.c_str()};
    UINT needed = 0;
    UINT count = 0;
    DWORD reasons = 0;
    std::vector<RM_PROCESS_INFO> found;
    if (::RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS &&
        ::RmGetList(session, &needed, &count, nullptr, &reasons) == ERROR_MORE_DATA) {
        found.resize(needed);
        count = needed;
        if (::RmGetList(session, &needed, &count, found.data(), &reasons) != ERROR_SUCCESS) {
            count = 0;
        }
    }
    for (UINT i = 0; i < count && i < found.size(); ++i) {
        const DWORD id = found[i].Process.dwProcessId;
        if (id != ::GetCurrentProcessId()) {
            holders += (holders.empty() ? "" : ", ") + windows::utf8Of(found[i].strAppName) + " (process " +
                       std::to_string(id) + ")";
        }
    }
    ::RmEndSession(session);
    return holders;
}

DWORD lockWithin(HANDLE file, std::optional<std::chrono::milliseconds> wait) {
    OVERLAPPED at = lockedByte();
    if (!wait) {
        return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) ? ERROR_SUCCESS : ::GetLastError();
    }
    const auto deadline = std::chrono::steady_clock::now() + *wait;
    while (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline) {
            return error;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        at = lockedByte();
    }
    return ERROR_SUCCESS;
}

// The existing file a write of `path` would replace, opened to be locked; not valid when there is none,
// or none this user can open. A file that another program is replacing in two steps is waited for.
Handle openWriteTarget(const fs::path& path) {
    // A file that is there but cannot be opened for a moment (another program's rename holds it) is tried
    // again as many times: taken for missing, it would be held by nobody.
    constexpr int kMomentaryTries = 40;
    for (int tries = 0;; ++tries) {
        std::string reason;
        const std::optional<windows::WriteTarget> target = windows::resolveWriteTarget(path, reason);
        if (!target) {
            return {};
        }
        Handle file = openShared(target->path(), GENERIC_READ, FILE_FLAG_OPEN_REPARSE_POINT);
        if (!file.valid()) {
            file = openShared(target->path(), GENERIC_WRITE, FILE_FLAG_OPEN_REPARSE_POINT);
        }
        if (file.valid()) {
            return file;
        }
        const DWORD error = ::GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        if (!windows::replaceUnderWay(*target) && (missing || tries >= kMomentaryTries)) {
            return file;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class RealFileSystem final : public SystemFileSystem {
public:
    ReadResult readWholeFile(const fs::path& path) override { return readWholeFileUpTo(path, kReadLimit); }

    ReadResult readStart(const fs::path& path, std::size_t maxBytes) override {
        return readFileUpTo(path, maxBytes, false);
    }

    ReadResult readInChunks(const fs::path& path, const std::function<void(std::string_view)>& take) override {
        ReadResult result;
        std::size_t expected = 0;
        const Handle file = openForReading(path, kReadLimit, expected, result.error);
        if (!result.error.empty()) {
            return result;
        }
        return readInChunksWith(readerOf(file.get()), take);
    }

    PositionalOpenResult openForPositionalReads(const fs::path& path) override {
        PositionalOpenResult result;
        std::size_t expected = 0;
        Handle file = openForReading(path, kReadLimit, expected, result.error);
        if (result.error.empty()) {
            result.file = std::make_unique<WindowsPositionalFile>(std::move(file), expected);
        }
        return result;
    }

    bool renameFile(const fs::path& from, const fs::path& to, std::string& error) override {
        const std::optional<windows::FullPath> source = windows::fullPathOf(from, error);
        const std::optional<windows::FullPath> target = source ? windows::fullPathOf(to, error) : std::nullopt;
        if (!target) {
            return false;
        }
        // Without MOVEFILE_REPLACE_EXISTING: a rename must not silently replace an existing file, which
        // the favourites swap relies on.
        if (!::MoveFileExW(source->text.c_str(), target->text.c_str(), MOVEFILE_WRITE_THROUGH)) {
            error = systemReason(::GetLastError());
            return false;
        }
        return true;
    }

    std::optional<std::uintmax_t> regularFileSize(const fs::path& path) override {
        const Handle file = openExisting(path, 0);
        FILE_STANDARD_INFO info{};
        if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
            !::GetFileInformationByHandleEx(file.get(), FileStandardInfo, &info, sizeof info) || info.Directory) {
            return std::nullopt;
        }
        return static_cast<std::uintmax_t>(info.EndOfFile.QuadPart);
    }

    std::optional<FileStamp> stampOf(const fs::path& path) override {
        const Handle file = openExisting(path, 0);
        return file.valid() ? stampOfHandle(file.get()) : std::nullopt;
    }

    LockResult lockForChange(const fs::path& path, std::optional<std::chrono::milliseconds> wait) override {
        // The file is replaced by a rename, so the file locked may no longer be the one at the path by
        // the time the lock is had: then the new one is locked instead.
        for (;;) {
            Handle file = openWriteTarget(path);
            const std::optional<FileStamp> locked = file.valid() ? stampOfHandle(file.get()) : std::nullopt;
            if (!locked) {
                return {true, FileLock(), {}};
            }
            if (const DWORD error = lockWithin(file.get(), wait); error != ERROR_SUCCESS) {
                if (error == ERROR_LOCK_VIOLATION) {
                    std::string reason;
                    const std::optional<windows::FullPath> full = windows::fullPathOf(path, reason);
                    const std::string holders = full ? holdersOf(full->text) : std::string();
                    return {false, FileLock(), std::string(kHeldElsewhere) + (holders.empty() ? "" : ": " + holders),
                            true};
                }
                return {false, FileLock(), systemReason(error)};
            }
            const Handle current = openWriteTarget(path);
            const std::optional<FileStamp> now = current.valid() ? stampOfHandle(current.get()) : std::nullopt;
            if (now && now->device == locked->device && now->inode == locked->inode) {
                return {true, FileLock(std::make_unique<HeldFile>(std::move(file)), locked->id()), {}};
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
    // As NTFS compares names: one character at a time, letter case aside, no other folding.
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool isTerminal(StandardStream stream) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE),
                            &mode) != 0;
}

} // namespace kiv
