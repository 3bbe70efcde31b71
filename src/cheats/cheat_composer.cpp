/*
 * Turns a cheat record into the lines of an entry, and an editor's free text into the stored lines
 * such a record holds. formatCodes and formatExtensions go first, since the composing functions
 * copy codes and extensions without checking them. All of them work line by line and end what they
 * write with CR LF, so that results can be appended one after another.
 */
#include "cheats/cheat_composer.h"

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/field_lines.h"
#include "cheats/listed_name.h"

namespace kiv {

namespace {

bool isCodeCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '?';
}

} // namespace

std::string composeCheat(const Cheat& cheat) {
    std::string entry;
    entry.reserve(cheat.description.size() + cheat.comments.size() + cheat.codes.size() + cheat.extensions.size() + 10);
    appendComposedCheat(entry, cheat);
    return entry;
}

void appendComposedCheat(std::string& entry, const Cheat& cheat) {
    if (cheat.joker) {
        entry.push_back(kJokerMarker);
        entry.append(cheat.reversed ? "R " : "N ");
    } else {
        entry.push_back(cheat.only ? kGroupMarker : kPlainMarker);
    }
    entry.append(cheat.description).append(kCrLf);
    if (!cheat.comments.empty()) {
        entry.append(".").append(cheat.comments).append(kCrLf);
    }
    for (const std::string_view lines : {std::string_view(cheat.codes), std::string_view(cheat.extensions)}) {
        entry.append(lines);
        // An entry always ends its last line, so that the lines after it keep their own.
        if (!lines.empty() && !endsWithCrLf(lines)) {
            entry.append(kCrLf);
        }
    }
}

std::string formatCodes(std::string_view codesField) {
    std::string codes;
    forEachFieldLine(codesField, [&](std::string_view line) {
        std::string kept;
        // Capitals come first because isCodeCharacter refuses "a" to "f".
        for (const char c : toUpper(trimSpaces(line))) {
            if (isCodeCharacter(c)) {
                kept.push_back(c);
                if (kept.size() > 12) {
                    // This leaves only the lambda: a line with a thirteenth code character is
                    // dropped whole, not cut to twelve.
                    return;
                }
            }
        }
        if (kept.size() == 12) {
            // "80012345-00ff" is kept as "80012345 00FF".
            codes.append(kept, 0, 8).append(" ").append(kept, 8, 4).append(kCrLf);
        }
    });
    return codes;
}

std::string formatExtensions(std::string_view extensionsField) {
    std::string extensions;
    forEachFieldLine(extensionsField, [&](std::string_view line) {
        line = trimSpaces(line);
        if (line.empty()) {
            return;
        }
        // A line that brings its own marker keeps it; "abc" becomes "$abc".
        if (line[0] != '$' && line[0] != '?' && line[0] != '%') {
            extensions.push_back('$');
        }
        extensions.append(line).append(kCrLf);
    });
    return extensions;
}

} // namespace kiv
