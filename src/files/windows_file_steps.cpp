#include "files/windows_file_steps.h"

#include "base/utf8.h"
#include "files/file_system.h"

#include <aclapi.h>
#include <bcrypt.h>
#include <winioctl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <vector>

namespace kiv::windows {

namespace fs = std::filesystem;

std::string utf8Of(std::wstring_view wide) {
    return utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::string systemReason(DWORD error) {
    // Some calls fail without saying why (wine's ReplaceFileW, for one).
    if (error == ERROR_SUCCESS) {
        return "The system gave no reason";
    }
    constexpr DWORD kFlags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(kFlags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length == 0) {
        length = FormatMessageW(kFlags, nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    }
    if (length == 0) {
        return "Error " + std::to_string(error);
    }
    std::wstring message(text, length);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    return utf8Of(message);
}

Handle& Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        if (valid()) {
            ::CloseHandle(handle_);
        }
        handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
}

Handle::~Handle() {
    if (valid()) {
        ::CloseHandle(handle_);
    }
}

bool Handle::close() {
    return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
}

std::optional<FullPath> fullPathOf(const fs::path& path, std::string& reason) {
    const std::wstring& given = path.native();
    if (given.empty() || given.find(L'\0') != std::wstring::npos) {
        reason = systemReason(given.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME);
        return std::nullopt;
    }
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            reason = systemReason(::GetLastError());
            return std::nullopt;
        }
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    if (full.starts_with(L"\\\\?\\")) {
        return FullPath{full, false};
    }
    if (full.starts_with(L"\\\\.\\")) {
        return FullPath{full, true};
    }
    if (full.starts_with(L"\\\\")) {
        return FullPath{L"\\\\?\\UNC\\" + full.substr(2), false};
    }
    return FullPath{L"\\\\?\\" + full, false};
}

Handle openShared(const std::wstring& path, DWORD access, DWORD flags) {
    return Handle(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
}

namespace {

// As many links as the system follows in one path.
constexpr int kMaxLinks = 63;
// The longest path the system takes, in the long form.
constexpr std::size_t kLongestPath = 32768;

constexpr std::string_view kProgramEnding = "The program is ending";

// The final path of an open file or folder, links and short names resolved; nothing when the system
// cannot tell.
std::optional<std::wstring> finalPathOf(HANDLE handle) {
    for (const DWORD volume : {VOLUME_NAME_DOS, VOLUME_NAME_GUID}) {
        std::wstring path(MAX_PATH, L'\0');
        // A buffer too small gives the length it needs, or (wine) only ERROR_MORE_DATA.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const DWORD length =
                ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), volume);
            if (length == 0) {
                if (::GetLastError() != ERROR_MORE_DATA || path.size() >= kLongestPath) {
                    break;
                }
                path.resize(kLongestPath);
                continue;
            }
            if (length < path.size()) {
                path.resize(length);
                return path;
            }
            path.resize(length + 1);
        }
    }
    return std::nullopt;
}

// A folder's path to open it by: a drive or volume root needs its separator, or the volume itself opens.
std::wstring folderToOpen(const std::wstring& folder) {
    const bool root = folder.find(L'\\', 4) == std::wstring::npos;
    return root ? folder + L'\\' : folder;
}

std::optional<WriteTarget> targetIn(const std::wstring& folderPath, std::wstring name, std::string& reason) {
    const std::wstring opened = folderToOpen(folderPath);
    // Not shared for deletion, so that nobody renames or removes the folder meanwhile; a program that
    // is just doing so must not stop the save, which then goes without that hold.
    Handle folder(::CreateFileW(opened.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION) {
        folder = openShared(opened, FILE_LIST_DIRECTORY | SYNCHRONIZE);
    }
    if (!folder.valid()) {
        reason = systemReason(::GetLastError());
        return std::nullopt;
    }
    FILE_BASIC_INFO info{};
    if (::GetFileType(folder.get()) != FILE_TYPE_DISK) {
        reason = kNotRegularFile;
        return std::nullopt;
    }
    if (!::GetFileInformationByHandleEx(folder.get(), FileBasicInfo, &info, sizeof info) ||
        (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        reason = systemReason(ERROR_DIRECTORY);
        return std::nullopt;
    }
    std::wstring path = finalPathOf(folder.get()).value_or(folderPath);
    if (path.ends_with(L'\\')) {
        path.pop_back();
    }
    return WriteTarget{std::move(folder), std::move(path), std::move(name)};
}

bool isLink(const std::wstring& path) {
    const Handle entry = openShared(path, FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
    FILE_ATTRIBUTE_TAG_INFO info{};
    return !entry.valid() || !::GetFileInformationByHandleEx(entry.get(), FileAttributeTagInfo, &info, sizeof info) ||
           (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The target for an existing file at `requested` that the system opened with every link followed.
std::optional<WriteTarget> existingTarget(HANDLE file, const std::wstring& requested, std::string& reason) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        reason = kNotRegularFile;
        return std::nullopt;
    }
    if (!::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info)) {
        reason = systemReason(::GetLastError());
        return std::nullopt;
    }
    if ((info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = kIsADirectory;
        return std::nullopt;
    }
    // Where the system cannot tell the final path (wine, past 260 characters), a name that is no link
    // itself is where the file is: the links of its folders lead the later steps there as well.
    std::optional<std::wstring> path = finalPathOf(file);
    if (!path) {
        const DWORD error = ::GetLastError();
        if (isLink(requested)) {
            reason = systemReason(error);
            return std::nullopt;
        }
        path = requested;
    }
    const std::size_t cut = path->rfind(L'\\');
    return targetIn(path->substr(0, cut), path->substr(cut + 1), reason);
}

// The text of a symbolic link and whether it is relative to the link's folder; nothing for any other
// kind of entry.
std::optional<std::pair<std::wstring, bool>> linkText(HANDLE entry) {
    std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!::DeviceIoControl(entry, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(), static_cast<DWORD>(data.size()),
                           &got, nullptr)) {
        return std::nullopt;
    }
    // The system's layout of a symbolic link: the tag, the data's length and a reserved word, then
    // the offsets and lengths (in bytes) of the name to follow and of the name to show, flags, names.
    constexpr std::size_t kHeader = 8, kNames = kHeader + 12;
    auto word = [&](std::size_t at) {
        USHORT value = 0;
        std::memcpy(&value, data.data() + at, sizeof value);
        return static_cast<std::size_t>(value);
    };
    DWORD tag = 0, flags = 0;
    std::memcpy(&tag, data.data(), sizeof tag);
    if (got < kNames || tag != IO_REPARSE_TAG_SYMLINK) {
        return std::nullopt;
    }
    std::memcpy(&flags, data.data() + kHeader + 8, sizeof flags);
    const std::size_t offset = word(kHeader), length = word(kHeader + 2);
    if (kNames + offset + length > got) {
        return std::nullopt;
    }
    std::wstring text(length / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data() + kNames + offset, text.size() * sizeof(wchar_t));
    // An absolute link names the file in the system's own form, \??\C:\...
    if (text.starts_with(L"\\??\\")) {
        text[1] = L'\\';
    }
    constexpr DWORD kRelative = 1;
    return std::pair(std::move(text), (flags & kRelative) != 0);
}

// The path without the prefix of the long form, so that the system can resolve "." and ".." in it again.
std::wstring withoutLongPrefix(const std::wstring& path) {
    if (path.starts_with(L"\\\\?\\UNC\\")) {
        return L"\\" + path.substr(7);
    }
    if (path.size() >= 6 && path.starts_with(L"\\\\?\\") && path[5] == L':') {
        return path.substr(4);
    }
    return path;
}

} // namespace

std::optional<WriteTarget> resolveWriteTarget(const fs::path& path, std::string& reason) {
    auto failWith = [&](std::string_view why) -> std::optional<WriteTarget> {
        reason = why;
        return std::nullopt;
    };
    std::optional<FullPath> current = fullPathOf(path, reason);
    for (int links = 0; current; current = fullPathOf(current->text, reason)) {
        if (current->device) {
            return failWith(kNotRegularFile);
        }
        const std::size_t cut = current->text.rfind(L'\\');
        const std::wstring folder = current->text.substr(0, cut);
        const std::wstring name = current->text.substr(cut + 1);
        if (name.empty()) {
            return failWith(kIsADirectory);
        }
        // "file:name" is a stream of the file, not a file.
        if (name.find(L':') != std::wstring::npos) {
            return failWith(kNotRegularFile);
        }
        // An existing file: the system follows every link on the way, with its own rules.
        if (const Handle file = openShared(current->text, 0); file.valid()) {
            return existingTarget(file.get(), current->text, reason);
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_CANT_RESOLVE_FILENAME) {
            return failWith(kTooManyLinks);
        }
        if (error != ERROR_FILE_NOT_FOUND) {
            return failWith(systemReason(error));
        }
        // A new file, unless the name is a link whose file is missing: then that file is created.
        const Handle entry = openShared(current->text, FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
        if (!entry.valid()) {
            const DWORD missing = ::GetLastError();
            return missing == ERROR_FILE_NOT_FOUND ? targetIn(folder, name, reason) : failWith(systemReason(missing));
        }
        const auto link = linkText(entry.get());
        if (!link) {
            FILE_BASIC_INFO info{};
            const bool isFolder = ::GetFileInformationByHandleEx(entry.get(), FileBasicInfo, &info, sizeof info) &&
                                  (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return failWith(isFolder ? kIsADirectory : kNotRegularFile);
        }
        if (++links > kMaxLinks) {
            return failWith(kTooManyLinks);
        }
        const auto& [text, relative] = *link;
        if (text.empty()) {
            return failWith(systemReason(ERROR_FILE_NOT_FOUND));
        }
        // A relative link is resolved against the folder it is in, as the system resolves it.
        current->text = withoutLongPrefix(relative ? folder + L'\\' + text : text);
    }
    return std::nullopt;
}

namespace {

// What a console's end has to wait for: the replace under way. Never destroyed, since the console
// handler may run while the program is ending.
struct Ending {
    std::mutex replacing;
    bool ending = false;
};

Ending& ending() {
    static Ending* const state = new Ending;
    return *state;
}

void installConsoleHandler() {
    static std::once_flag once;
    std::call_once(once, [] { ::SetConsoleCtrlHandler(onConsoleEnd, TRUE); });
}

constexpr std::wstring_view kTemporarySuffix = L".tmp";
// The old file under its second name while ReplaceFileW swaps the two. Never taken for a leftover:
// should the program end between the two steps, it is the one copy of the old file.
constexpr std::wstring_view kOldSuffix = L".old";

// A short mark of the target's name, so that a leftover can be told to belong to it.
std::wstring nameMark(std::wstring_view targetName) {
    std::uint32_t hash = 2166136261U;
    for (const char c : utf8Of(targetName)) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    wchar_t text[9];
    std::swprintf(text, 9, L"%08x", hash);
    return text;
}

std::wstring randomPart() {
    unsigned char bytes[6] = {};
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        const ULONGLONG ticks = ::GetTickCount64() ^ (ULONGLONG{::GetCurrentProcessId()} << 32);
        std::memcpy(bytes, &ticks, sizeof bytes);
    }
    std::wstring text;
    for (const unsigned char byte : bytes) {
        wchar_t digits[3];
        std::swprintf(digits, 3, L"%02x", byte);
        text += digits;
    }
    return text;
}

// Security information of an open file, freed when it goes.
struct Security {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = ERROR_SUCCESS;
    explicit Security(HANDLE file) {
        error = ::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                                  &descriptor);
    }
    Security(const Security&) = delete;
    Security& operator=(const Security&) = delete;
    ~Security() { ::LocalFree(descriptor); }
};

// Whether `sid` is this user, or the owner this user gives new files (an administrator's group).
bool isThisUser(PSID sid) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    const Handle held(token);
    for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
        DWORD size = 0;
        ::GetTokenInformation(token, kind, nullptr, 0, &size);
        std::vector<unsigned char> data(size);
        if (size == 0 || !::GetTokenInformation(token, kind, data.data(), size, &size)) {
            continue;
        }
        const PSID own = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(data.data())->User.Sid
                                           : reinterpret_cast<TOKEN_OWNER*>(data.data())->Owner;
        if (::EqualSid(sid, own)) {
            return true;
        }
    }
    return false;
}

// While it lives, this thread holds the privilege to give files any owner, when this user has it (an
// administrator): the same right root has to give a file back to its owner.
class RestorePrivilege {
public:
    RestorePrivilege() {
        if (!::ImpersonateSelf(SecurityImpersonation)) {
            return;
        }
        impersonating_ = true;
        HANDLE token = nullptr;
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (::OpenThreadToken(::GetCurrentThread(), TOKEN_ADJUST_PRIVILEGES, FALSE, &token) &&
            ::LookupPrivilegeValueW(nullptr, L"SeRestorePrivilege", &privileges.Privileges[0].Luid)) {
            ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        }
        if (token != nullptr) {
            ::CloseHandle(token);
        }
    }
    RestorePrivilege(const RestorePrivilege&) = delete;
    RestorePrivilege& operator=(const RestorePrivilege&) = delete;
    ~RestorePrivilege() {
        if (impersonating_) {
            ::RevertToSelf();
        }
    }

private:
    bool impersonating_ = false;
};

bool processRuns(DWORD id) {
    const Handle process(::OpenProcess(SYNCHRONIZE, FALSE, id));
    if (!process.valid()) {
        // A program of another user runs on.
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    }
    return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

} // namespace

std::wstring temporaryPrefix(std::wstring_view targetName) {
    return L".kiv-" + nameMark(targetName) + L"-";
}

BOOL WINAPI onConsoleEnd(DWORD) {
    Ending& state = ending();
    const std::lock_guard lock(state.replacing);
    state.ending = true;
    // The next handler, by default the one that ends the program.
    return FALSE;
}

TemporaryFile::TemporaryFile(const WriteTarget& target, std::string& reason)
    : folderPath_(target.folderPath), targetName_(target.name) {
    installConsoleHandler();
    {
        const std::lock_guard lock(ending().replacing);
        if (ending().ending) {
            reason = kProgramEnding;
            return;
        }
    }
    const std::wstring prefix = temporaryPrefix(targetName_) + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name_ = prefix + randomPart() + std::wstring(kTemporarySuffix);
        // Shared for reading only: nobody writes, renames or removes it meanwhile.
        // Its creator owns it, and so may read and set its access list.
        file_ = Handle(::CreateFileW(path().c_str(), GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_DAC, FILE_SHARE_READ,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file_.valid()) {
            if (!markForDeletion(true)) {
                reason = systemReason(::GetLastError());
                file_.close();
                ::DeleteFileW(path().c_str());
            }
            return;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            reason = systemReason(error);
            return;
        }
    }
    reason = systemReason(ERROR_FILE_EXISTS);
}

// Closing the handle of a file still marked deletes it; a file whose commit failed was removed there.
TemporaryFile::~TemporaryFile() = default;

bool TemporaryFile::markForDeletion(bool marked) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = marked ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

namespace {

// Copies the named streams of `from` (an alternate data stream such as Zone.Identifier, which marks a
// download) to the file at `to`. Empty when done, else what could not be kept and why.
std::string copyStreams(const std::wstring& from, const std::wstring& to) {
    WIN32_FIND_STREAM_DATA found{};
    const HANDLE search = ::FindFirstStreamW(from.c_str(), FindStreamInfoStandard, &found, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // No streams at all, or a file system without them.
        return error == ERROR_HANDLE_EOF || error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION
                   ? std::string()
                   : "Its streams cannot be read: " + systemReason(error);
    }
    std::string reason;
    do {
        const std::wstring_view name = found.cStreamName; // ":name:$DATA"; "::$DATA" is the file itself
        if (name == L"::$DATA") {
            continue;
        }
        const Handle source = openShared(from + std::wstring(name), GENERIC_READ);
        const Handle copy(::CreateFileW((to + std::wstring(name)).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD error = source.valid() && copy.valid() ? ERROR_SUCCESS : ::GetLastError();
        char buffer[64 * 1024];
        for (DWORD got = 0; error == ERROR_SUCCESS;) {
            DWORD written = 0;
            if (!::ReadFile(source.get(), buffer, sizeof buffer, &got, nullptr)) {
                error = ::GetLastError();
            } else if (got == 0) {
                break;
            } else if (!::WriteFile(copy.get(), buffer, got, &written, nullptr) || written != got) {
                error = ::GetLastError();
            }
        }
        if (error != ERROR_SUCCESS) {
            reason = "Its stream " + utf8Of(name) + " cannot be kept: " + systemReason(error);
        }
    } while (reason.empty() && ::FindNextStreamW(search, &found));
    ::FindClose(search);
    return reason;
}

// The rename that replaces a file even while other programs hold it (when they let it be removed),
// as a POSIX rename does; the old file lives on for them without a name. ERROR_SUCCESS when done.
DWORD renameOver(HANDLE file, const std::wstring& target) {
    constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22); // FileRenameInfoEx
    constexpr DWORD kFlags = 0x1 | 0x2; // FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS
    const std::size_t bytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + bytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    std::memcpy(info, &kFlags, sizeof kFlags); // the flags share their place with ReplaceIfExists
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(bytes);
    std::memcpy(info->FileName, target.data(), bytes);
    return ::SetFileInformationByHandle(file, kRenameInfoEx, info, static_cast<DWORD>(buffer.size()))
               ? ERROR_SUCCESS
               : ::GetLastError();
}

// The system or the file system has no such rename (before Windows 10, FAT, some network shares, wine).
bool renameUnknown(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

} // namespace

std::string TemporaryFile::takeIdentityOf(const std::wstring& oldFile) {
    const Handle old = openShared(oldFile, READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
    FILE_BASIC_INFO oldInfo{};
    if (!old.valid() || !::GetFileInformationByHandleEx(old.get(), FileBasicInfo, &oldInfo, sizeof oldInfo)) {
        return "Its attributes cannot be read: " + systemReason(::GetLastError());
    }
    // Its creation time and the attributes a writer sets; times left at 0 stay as they are.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO kept{};
    kept.CreationTime = oldInfo.CreationTime;
    kept.FileAttributes = oldInfo.FileAttributes & kKept;
    if (!::SetFileInformationByHandle(file_.get(), FileBasicInfo, &kept, sizeof kept)) {
        return "Its attributes cannot be kept: " + systemReason(::GetLastError());
    }
    // A volume without access lists (FAT, exFAT) has no owners either.
    DWORD volumeFlags = 0;
    const bool secured =
        ::GetVolumeInformationByHandleW(old.get(), nullptr, 0, nullptr, nullptr, &volumeFlags, nullptr, 0) &&
        (volumeFlags & FILE_PERSISTENT_ACLS) != 0;
    if (secured) {
        if (const std::string reason = takeAccessListOf(old.get()); !reason.empty()) {
            return reason;
        }
    }
    // The streams and a new owner need handles of their own, which a file marked for deletion refuses.
    if (!markForDeletion(false)) {
        return "Its streams cannot be kept: " + systemReason(::GetLastError());
    }
    std::string reason = copyStreams(oldFile, path());
    if (reason.empty() && secured) {
        reason = takeOwnerOf(old.get());
    }
    if (!markForDeletion(true) && reason.empty()) {
        reason = systemReason(::GetLastError());
    }
    return reason;
}

std::string TemporaryFile::takeAccessListOf(HANDLE old) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = ::GetSecurityInfo(old, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                                    &descriptor);
    if (error != ERROR_SUCCESS) {
        return "Its access list cannot be read: " + systemReason(error);
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    // As it is, the entries it took from its folder with them; one that takes nothing from its folder stays so.
    const SECURITY_INFORMATION what =
        DACL_SECURITY_INFORMATION | ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION : 0);
    error = ::SetSecurityInfo(file_.get(), SE_FILE_OBJECT, what, nullptr, nullptr, list, nullptr);
    ::LocalFree(descriptor);
    return error == ERROR_SUCCESS ? std::string() : "Its access list cannot be kept: " + systemReason(error);
}

std::string TemporaryFile::takeOwnerOf(HANDLE old) {
    const Security oldSecurity(old);
    const Security newSecurity(file_.get());
    if (oldSecurity.error != ERROR_SUCCESS || newSecurity.error != ERROR_SUCCESS) {
        return "Its owner cannot be read: " +
               systemReason(oldSecurity.error != ERROR_SUCCESS ? oldSecurity.error : newSecurity.error);
    }
    if (oldSecurity.owner == nullptr || newSecurity.owner == nullptr ||
        ::EqualSid(oldSecurity.owner, newSecurity.owner)) {
        return {};
    }
    const RestorePrivilege privilege;
    const Handle owned = openShared(path(), WRITE_OWNER);
    const DWORD error = !owned.valid() ? ::GetLastError()
                                       : ::SetSecurityInfo(owned.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                                           oldSecurity.owner, nullptr, nullptr, nullptr);
    return error == ERROR_SUCCESS ? std::string() : "Its owner cannot be kept: " + systemReason(error);
}

std::string TemporaryFile::commit(bool replacing) {
    Ending& state = ending();
    const std::lock_guard lock(state.replacing);
    if (state.ending) {
        return std::string(kProgramEnding);
    }
    const std::wstring temporary = path();
    const std::wstring target = folderPath_ + L'\\' + targetName_;
    auto fail = [&](DWORD error) {
        file_ = Handle();
        ::DeleteFileW(temporary.c_str());
        return systemReason(error);
    };
    if (!markForDeletion(false)) {
        return fail(::GetLastError());
    }
    // Over an existing file in one step, so that nobody ever finds the name missing.
    if (replacing) {
        const DWORD renamed = renameOver(file_.get(), target);
        if (renamed == ERROR_SUCCESS) {
            file_.close();
            return {};
        }
        if (!renameUnknown(renamed)) {
            return fail(renamed);
        }
    }
    if (!file_.close()) {
        return fail(::GetLastError());
    }
    if (!replacing) {
        return ::MoveFileExW(temporary.c_str(), target.c_str(), 0) ? std::string() : fail(::GetLastError());
    }
    // Given a second name for the old file, ReplaceFileW leaves both files where they can be found
    // whatever step fails.
    const std::wstring old = temporary.substr(0, temporary.size() - kTemporarySuffix.size()) + std::wstring(kOldSuffix);
    if (::ReplaceFileW(target.c_str(), temporary.c_str(), old.c_str(), 0, nullptr, nullptr)) {
        // Gone at once, or when the last program that holds the old file lets it go.
        ::DeleteFileW(old.c_str());
        return {};
    }
    const DWORD error = ::GetLastError();
    std::string reason = systemReason(error);
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 &&
        !::MoveFileExW(old.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        reason += "; the old file is kept as " + utf8Of(old) + ": " + systemReason(::GetLastError());
    }
    ::DeleteFileW(temporary.c_str());
    return reason;
}

namespace {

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

} // namespace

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

std::string flushPlaced(const std::wstring& path) {
    const Handle file = openShared(path, GENERIC_WRITE, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file.valid() || !::FlushFileBuffers(file.get())) {
        return systemReason(::GetLastError());
    }
    return {};
}

std::optional<FileId> fileIdOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info)) {
        return std::nullopt;
    }
    return FileId{info.dwVolumeSerialNumber, (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::optional<FileId> fileIdAt(const std::wstring& path) {
    const Handle entry = openShared(path, FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
    return entry.valid() ? fileIdOf(entry.get()) : std::nullopt;
}

std::optional<std::string> whyNotReplaceable(const std::wstring& path, DWORD attributes, bool& readOnly) {
    readOnly = true;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return std::string(kReadOnlyFlag);
    }
    const Handle writable(::CreateFileW(path.c_str(), FILE_WRITE_DATA | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (writable.valid()) {
        return std::nullopt;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_WRITE_PROTECT) {
        return std::string(kReadOnlyFileSystem);
    }
    readOnly = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    return systemReason(error);
}

bool replaceUnderWay(const WriteTarget& target) {
    WIN32_FIND_DATAW found{};
    const std::wstring prefix = temporaryPrefix(target.name);
    const std::wstring pattern = target.folderPath + L'\\' + prefix + L'*' + std::wstring(kOldSuffix);
    const HANDLE search =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool underWay = false;
    do {
        const std::wstring_view name = found.cFileName;
        const auto writer = static_cast<DWORD>(std::wcstoul(found.cFileName + prefix.size(), nullptr, 10));
        underWay = name.starts_with(prefix) && name.ends_with(kOldSuffix) && writer != 0 && processRuns(writer);
    } while (!underWay && ::FindNextFileW(search, &found));
    ::FindClose(search);
    return underWay;
}

namespace {

// Removes the temporary files in the folder whose names begin with `prefix` and whose programs no longer
// run; `prefix` may hold the wildcards of a search.
void removeLeftoversBeginning(const std::wstring& folderPath, const std::wstring& prefix) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = folderPath + L'\\' + prefix + L'*' + std::wstring(kTemporarySuffix);
    const HANDLE search =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::size_t prefixSize = temporaryPrefix({}).size(); // the same for every name
    do {
        const std::wstring_view name = found.cFileName;
        // The pattern can also match through a short name; only the real name counts.
        if (name.size() <= prefixSize || !name.starts_with(L".kiv-") || name[prefixSize - 1] != L'-' ||
            !name.ends_with(kTemporarySuffix)) {
            continue;
        }
        const auto writer = static_cast<DWORD>(std::wcstoul(found.cFileName + prefixSize, nullptr, 10));
        if (writer == 0 || writer == ::GetCurrentProcessId() || processRuns(writer)) {
            continue;
        }
        // Not shared for writing: a writer that still holds the file keeps it.
        const Handle leftover(::CreateFileW((folderPath + L'\\' + std::wstring(name)).c_str(),
                                            DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        FILE_BASIC_INFO info{};
        if (!leftover.valid() || !::GetFileInformationByHandleEx(leftover.get(), FileBasicInfo, &info, sizeof info) ||
            (info.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
            continue;
        }
        // Only this user's own files.
        const Security security(leftover.get());
        if (security.error == ERROR_SUCCESS && isThisUser(security.owner)) {
            FILE_DISPOSITION_INFO disposition{};
            disposition.DeleteFile = TRUE;
            ::SetFileInformationByHandle(leftover.get(), FileDispositionInfo, &disposition, sizeof disposition);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace

void removeLeftovers(const WriteTarget& target) {
    const std::wstring prefix = temporaryPrefix(target.name);
    removeLeftoversBeginning(target.folderPath, prefix);
}

void removeAllLeftovers(const std::wstring& folderPath) {
    removeLeftoversBeginning(folderPath, L".kiv-????????-");
}

} // namespace kiv::windows
