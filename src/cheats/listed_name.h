#pragma once
// Description lines and the names under which the cheat list shows them.

#include <string_view>

namespace kiv {

inline constexpr char kPlainMarker = '"';
inline constexpr char kGroupMarker = '&';
inline constexpr char kJokerMarker = '\xA7'; // the section sign in Windows-1252

// A line that begins a cheat entry: a plain cheat, an extension group or a joker cheat.
inline bool isDescriptionLine(std::string_view line) {
    return !line.empty() && (line[0] == kPlainMarker || line[0] == kGroupMarker || line[0] == kJokerMarker);
}

// The listed name of a description line: after a quotation mark or "&" the rest of the line as stored;
// after "§" the line from its third character, trimmed, or when that is empty from its second, trimmed.
std::string_view listedName(std::string_view descriptionLine);

} // namespace kiv
