#pragma once
// Description lines, the names under which the cheat list shows them and how a line is matched
// against such a name again.

#include <string_view>

namespace kiv {

inline constexpr char kPlainMarker = '"';
inline constexpr char kGroupMarker = '&';
inline constexpr char kJokerMarker = '\xA7'; // the section sign in Windows-1252

inline bool isEntryMarker(char c) {
    return c == kPlainMarker || c == kGroupMarker || c == kJokerMarker;
}

// A line that begins a cheat entry: a plain cheat, an extension group or a joker cheat.
inline bool isDescriptionLine(std::string_view line) {
    return !line.empty() && isEntryMarker(line[0]);
}

// The listed name of a description line: after a quotation mark or "&" the rest of the line as stored;
// after "§" the line from its third character, trimmed, or when that is empty from its second, trimmed.
std::string_view listedName(std::string_view descriptionLine);

// True when a joker line carries a direction: "§N " or "§R " followed by the description.
bool hasJokerDirection(std::string_view line);

// True when `line` is the description line of the entry listed as `name`: quotation mark + name,
// "&" + name, "§N " + name or "§R " + name; with `bareJoker` also "§" + name (how the reader finds an
// entry listed by the fallback of the joker rule). The name is plain text: no character is special.
bool matchesListedName(std::string_view line, std::string_view name, bool bareJoker);

} // namespace kiv
