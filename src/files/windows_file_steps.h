#pragma once
// The steps of a safe replace on Windows, for the real file layer only: names in the form that reaches
// any length, finding the file a path leads to, the temporary file beside it and putting it in place
// with the old file's identity.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "files/folder_writer.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kiv::windows {

// The system's message for an error code, in English where the system has it, without its line end.
std::string systemReason(DWORD error);
std::string utf8Of(std::wstring_view wide);

// What a POSIX system says in its own words: worded the same, a message reads the same on both.
inline constexpr std::string_view kIsADirectory = "Is a directory";
inline constexpr std::string_view kTooManyLinks = "Too many levels of symbolic links";

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle == nullptr ? INVALID_HANDLE_VALUE : handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now and reports the result.
    bool close();

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// A path made absolute in the form that reaches any length (\\?\C:\... or \\?\UNC\server\share\...).
// A device (CON, NUL, COM1, a pipe, anything under \\.\) keeps the device form the system gives it.
struct FullPath {
    std::wstring text;
    bool device = false;
};
std::optional<FullPath> fullPathOf(const std::filesystem::path& path, std::string& reason);

// Opens an existing file, folder or device for `access`, sharing it every way so that it stands in
// nobody's way, following links unless `flags` holds FILE_FLAG_OPEN_REPARSE_POINT. A folder opens too.
Handle openShared(const std::wstring& path, DWORD access, DWORD flags = 0);

// Where a write lands: a name in a folder that is held open, so that it cannot be renamed or removed
// while the file is written.
struct WriteTarget {
    Handle folder;
    std::wstring folderPath; // its full path, without a final separator
    std::wstring name;
    std::wstring path() const { return folderPath + L'\\' + name; }
};

// The file that `path` leads to, following symbolic links as the system does; a link whose file is
// missing leads to that file, to be created. Devices, pipes and anything else but a file on a disk are
// refused as "Not a regular file", a loop as kTooManyLinks. On failure, `reason` says why.
std::optional<WriteTarget> resolveWriteTarget(const std::filesystem::path& path, std::string& reason);

// A temporary file beside a target, created exclusively under a short random name of its own, that
// nobody else may write or remove while it is written. Until it is put in place the system deletes it
// when its handle closes, so it goes however the program ends: failure, Ctrl+C, a closed console,
// even a killed process.
class TemporaryFile {
public:
    // On failure, file() is not valid and `reason` says why.
    TemporaryFile(const WriteTarget& target, std::string& reason);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    HANDLE file() const { return file_.get(); }
    // Gives the file the old file's identity: its access list, owner, named streams, creation time and
    // hidden, system and not-indexed attributes. Empty when done, else what could not be kept and why.
    std::string takeIdentityOf(const std::wstring& oldFile);
    // Puts the written file in place of the target: over an existing one by a rename that replaces it in
    // one step, or where the system has none, by ReplaceFileW (which keeps the old file's traits as
    // well); a new one by a move. Empty when done, else why not; the target is then as it was.
    std::string commit(bool replacing);

private:
    std::wstring path() const { return folderPath_ + L'\\' + name_; }
    // While it is marked, the system deletes the file when its handle closes.
    bool markForDeletion(bool marked);
    std::string takeAccessListOf(HANDLE old);
    std::string takeOwnerOf(HANDLE old);

    std::wstring folderPath_;
    std::wstring targetName_;
    std::wstring name_;
    Handle file_;
};

// The identity of an open file; of what `path` names, links not followed. Nothing when the system cannot
// tell, or nothing is there.
std::optional<FileId> fileIdOf(HANDLE file);
std::optional<FileId> fileIdAt(const std::wstring& path);

// Why this user may not replace the existing file at `path` (a file, its attributes given): nothing when it
// may. A read-only file is refused to administrators as well, who could clear the flag; a file another
// program holds without letting it be removed is in use, and cannot be replaced either. `readOnly` tells
// such a refusal from a look that failed.
std::optional<std::string> whyNotReplaceable(const std::wstring& path, DWORD attributes, bool& readOnly);

// Whether another program is just putting a file in place of the target with ReplaceFileW, which takes
// two steps, between which the target's name is missing.
bool replaceUnderWay(const WriteTarget& target);

// Removes the temporary files of earlier saves of the target whose programs no longer run.
void removeLeftovers(const WriteTarget& target);
// The same for the temporary files of every target in the folder (its full path).
void removeAllLeftovers(const std::wstring& folderPath);

// Writes the pieces with as few calls as it takes (small pieces go out together through one buffer);
// false with the system's error set on a failure.
bool writeAll(HANDLE file, std::span<const std::string_view> pieces);

// Flushes a file put in place once more: on NTFS this also writes out the journal that holds its move or
// replacement, which would otherwise wait for the system's own time. Empty when done, else why not (the
// file is in place, but may not survive a power cut).
std::string flushPlaced(const std::wstring& path);
// How the names of the temporary files of a target begin; then come the writer's process ID, "-", a
// random part and ".tmp".
std::wstring temporaryPrefix(std::wstring_view targetName);

// The program's answer to Ctrl+C, Ctrl+Break and the console closing: it lets a replace that is under
// way finish and starts no other; the program then ends, and the system deletes the temporary files.
BOOL WINAPI onConsoleEnd(DWORD event);

} // namespace kiv::windows
