/*
 * Converts between UTF-8 text and paths, with the branch chosen at compile time by the path's
 * character type.
 */
#include "base/path_text.h"

#include "base/utf8.h"

#include <type_traits>

namespace kiv {

namespace fs = std::filesystem;

namespace {

constexpr bool kWidePaths = std::is_same_v<fs::path::value_type, wchar_t>;

} // namespace

fs::path pathFromUtf8(std::string_view utf8) {
    if constexpr (kWidePaths) {
        const std::u16string wide = utf16FromUtf8(utf8);
        return fs::path(std::wstring(wide.begin(), wide.end()));
    } else {
        return fs::path(std::string(utf8));
    }
}

std::string utf8FromPath(const fs::path& path) {
    if constexpr (kWidePaths) {
        // This is no template, so the branch must compile with narrow paths too; string_type fits
        // both where std::wstring would not.
        const fs::path::string_type& wide = path.native();
        return utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
    } else {
        return path.string(); // the name's bytes as they are
    }
}

} // namespace kiv
