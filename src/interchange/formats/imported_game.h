#pragma once
// What a reader of another program's cheat file gives: the games of the file with the name and ID the
// file suggests for each, their cheats, and the notes of everything that did not come across as it was.

#include "cheats/cheat.h"
#include "interchange/formats/loss_report.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct ImportedGame {
    std::string name; // Windows-1252; empty when the file names no game
    std::string id;   // Windows-1252; empty when the file carries no ID
    std::vector<Cheat> cheats;
};

struct CheatFileContent {
    std::vector<ImportedGame> games;
    std::vector<LossEvent> events; // `game` indexes `games`
};

// A game name from a file: Windows-1252 ("_" for what it cannot hold), "#", tabs and other control
// characters as spaces, trimmed. `changed` tells whether it differs from the source.
std::string storedGameName(std::string_view utf8, bool& changed);

// A serial from a file name or a serial line, when it is letters, digits and "-" only (in groups, as
// disc serials are), in capitals; nothing otherwise.
std::optional<std::string> serialOf(std::string_view text);

// The ID a file name stem gives in the form of a disc serial, "AAAA-ddddd", or of the disc's boot file,
// "AAAA_ddd.dd" (which stands for AAAA-ddddd), in capitals; nothing for any other stem.
std::optional<std::string> idOfSerialName(std::string_view stem);

// True when the editor's check takes the ID: "S", "L" or "C", "US", "ES", "PS" or "PM", "-", five digits.
bool passesIdCheck(std::string_view id);

// The file name without its last extension; `fileName` is a name, not a path.
std::string_view fileStem(std::string_view fileName);

} // namespace kiv
