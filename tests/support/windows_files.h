#pragma once
// What the tests of the Windows file layer need of the system beyond the standard library: links,
// attributes, open handles, the folder's names in any length, and whether wine stands in for Windows.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <set>
#include <string>

namespace kiv::test {

// Wine implements much of the file system on POSIX, without links, named streams or access lists.
inline bool underWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

inline std::wstring longForm(const std::filesystem::path& path) {
    return L"\\\\?\\" + std::filesystem::absolute(path).make_preferred().native();
}

// A symbolic link at `link` to `target` (relative to the link's folder unless absolute); false when the
// system makes none (without the right to, or under wine).
inline bool makeLink(const std::filesystem::path& link, const std::filesystem::path& target, bool folder = false) {
    const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (!::CreateSymbolicLinkW(link.native().c_str(), std::filesystem::path(target).make_preferred().c_str(), flags)) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(link.native().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Gives the file the access list written in the system's text form (nothing inherited from its folder);
// false when the system does not take it.
inline bool setAccessList(const std::filesystem::path& file, const wchar_t* list) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(list, SDDL_REVISION_1, &descriptor, nullptr)) {
        return false;
    }
    BOOL present = FALSE, defaulted = FALSE;
    PACL entries = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &entries, &defaulted);
    const DWORD set = ::SetNamedSecurityInfoW(const_cast<LPWSTR>(file.c_str()), SE_FILE_OBJECT,
                                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                              nullptr, entries, nullptr);
    ::LocalFree(descriptor);
    return set == ERROR_SUCCESS;
}

inline DWORD attributesOf(const std::filesystem::path& path) {
    return ::GetFileAttributesW(longForm(path).c_str());
}

// The names in a folder of any path length.
inline std::set<std::wstring> namesIn(const std::filesystem::path& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((longForm(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        if (std::wstring_view(found.cFileName) != L"." && std::wstring_view(found.cFileName) != L"..") {
            names.insert(found.cFileName);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// A handle another program could hold on the file, shared as `share` says.
class OpenFile {
public:
    OpenFile(const std::filesystem::path& path, DWORD share)
        : handle_(::CreateFileW(path.native().c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

} // namespace kiv::test
