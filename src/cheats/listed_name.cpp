/*
 * Derives the name shown for a description line and tests a line against such a name. Both choose
 * by the marker in the first character; an empty line gives an empty name and matches nothing.
 */
#include "cheats/listed_name.h"

#include "base/text.h"

#include <algorithm>

namespace kiv {

std::string_view listedName(std::string_view descriptionLine) {
    if (descriptionLine.empty()) {
        return {};
    }
    if (descriptionLine[0] != kJokerMarker) {
        return descriptionLine.substr(1);
    }
    // The min keeps substr within a lone "§". "§N Max" gives "Max", but "§N" has nothing from its
    // third character and falls back to "N".
    const std::string_view fromThird =
        trimSpaces(descriptionLine.substr(std::min<std::size_t>(2, descriptionLine.size())));
    if (!fromThird.empty()) {
        return fromThird;
    }
    return trimSpaces(descriptionLine.substr(1));
}

bool hasJokerDirection(std::string_view line) {
    return line.size() >= 3 && line[0] == kJokerMarker && (line[1] == 'N' || line[1] == 'R') && line[2] == ' ';
}

bool matchesListedName(std::string_view line, std::string_view name, bool bareJoker) {
    if (line.empty()) {
        return false;
    }
    switch (line[0]) {
    case kPlainMarker:
    case kGroupMarker:
        return line.substr(1) == name;
    case kJokerMarker:
        return (hasJokerDirection(line) && line.substr(3) == name) || (bareJoker && line.substr(1) == name);
    default:
        return false;
    }
}

} // namespace kiv
