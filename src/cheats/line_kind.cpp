/*
 * Classifies a trimmed line by its first character alone; the empty test comes first because there
 * is no character to read, and "%Ammo" gives Extension while "Ammo" gives Code.
 */
#include "cheats/line_kind.h"

#include "cheats/listed_name.h"

namespace kiv {

LineKind lineKind(std::string_view trimmedLine) {
    if (trimmedLine.empty()) {
        return LineKind::Empty;
    }
    const char first = trimmedLine[0];
    if (isEntryMarker(first) || first == '#') {
        return LineKind::EntryStart;
    }
    switch (first) {
    case ';':
        return LineKind::Remark;
    case '.':
        return LineKind::Comment;
    case '$':
    case '?':
    case '%':
        return LineKind::Extension;
    default:
        return LineKind::Code;
    }
}

} // namespace kiv
