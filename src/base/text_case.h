#pragma once
// The one Windows-1252 case map used for every comparison "without regard to letter case" and every
// conversion to lower case or capitals.

#include <cstddef>
#include <string>
#include <string_view>

namespace kiv {

char toLowerByte(char c);
char toUpperByte(char c);
std::string toLower(std::string_view text);
// Writes the lower-case form of `text` to `out`, which has room for text.size() bytes.
void toLowerInto(std::string_view text, char* out);
std::string toUpper(std::string_view text);

bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);

// Position of the first occurrence of `needle` at or after `from`, ignoring letter case; npos when none.
// An empty needle is found at `from` (when from <= size).
std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);
inline bool containsNoCase(std::string_view haystack, std::string_view needle) {
    return findNoCase(haystack, needle) != std::string_view::npos;
}

} // namespace kiv
