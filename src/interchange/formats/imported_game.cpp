/*
 * Turns titles, serials and file names into the name and ID of an imported game. Names are
 * converted with replacements and report a difference, while serials that do not fit give nothing.
 * serialOf takes free groups of letters and digits, idOfSerialName two fixed layouts, and
 * passesIdCheck defers to the cheat validator.
 */
#include "interchange/formats/imported_game.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "base/text_case.h"
#include "cheats/cheat_validation.h"
#include "interchange/formats/foreign_text.h"

#include <algorithm>

namespace kiv {

std::string storedGameName(std::string_view utf8, bool& changed) {
    std::string name = databaseTextOf(utf8).bytes;
    std::replace(name.begin(), name.end(), '#', ' ');
    blankControls(name);
    std::string trimmed(trimSpaces(name));
    // Compared as UTF-8, the encoding of the source: "A#1" is stored as "A 1" and counts as
    // changed.
    changed = toUtf8(trimmed) != utf8;
    return trimmed;
}

std::optional<std::string> serialOf(std::string_view text) {
    const auto alphanumeric = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    // The empty test must come first, as front() and back() need a character.
    if (text.empty() || text.front() == '-' || text.back() == '-' || text.find("--") != npos ||
        !std::all_of(text.begin(), text.end(), [&](char c) { return alphanumeric(c) || c == '-'; })) {
        return std::nullopt;
    }
    return toUpper(text);
}

std::optional<std::string> idOfSerialName(std::string_view stem) {
    const auto letters = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    };
    const auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (stem.size() == 10 && letters(stem.substr(0, 4)) && stem[4] == '-' && digits(stem.substr(5))) {
        return toUpper(stem);
    }
    if (stem.size() == 11 && letters(stem.substr(0, 4)) && stem[4] == '_' && digits(stem.substr(5, 3)) &&
        stem[8] == '.' && digits(stem.substr(9))) {
        // "slus_005.94" becomes "SLUS" + "-" + "005" + "94", so "SLUS-00594".
        return toUpper(stem.substr(0, 4)) + "-" + std::string(stem.substr(5, 3)) + std::string(stem.substr(9));
    }
    return std::nullopt;
}

bool passesIdCheck(std::string_view id) {
    CheatFields fields;
    fields.gameName = "Game";
    fields.gameId = id;
    fields.description = "Cheat";
    fields.codes = "80000000 0000";
    // The other fields are fixed, so the result varies with the ID alone.
    return validateCheat(fields, ExtensionGroups({})).focus != CheatField::GameId;
}

std::string_view fileStem(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    // A leading dot is no extension: ".cht" stays whole, while "SLUS_005.94.cht" gives
    // "SLUS_005.94".
    return dot == npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

} // namespace kiv
