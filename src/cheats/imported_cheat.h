#pragma once
// One cheat taken from another program's file (a saved code page, another emulator's cheat file), in the
// database's terms and bytes, ready to be stored into a game.

#include "cheats/cheat_record.h"

#include <string>

namespace kiv {

struct ImportedCheat {
    std::string description;  // Windows-1252; the name it is listed and replaced under
    std::string codes;        // stored code lines "XXXXXXXX YYYY", each followed by CR LF
    std::string comments{};   // empty: no comment line
    std::string extensions{}; // stored extension lines, each followed by CR LF
    bool joker = false;
    bool reversed = false; // with joker: the joker command is "Reversed"
    bool only = false;     // an extension group ("Only"): extension lines and no codes
    bool operator==(const ImportedCheat&) const = default;
};

// The entry the cheat is stored as.
inline CheatRecord recordOf(const ImportedCheat& cheat) {
    CheatRecord record;
    record.description = cheat.description;
    record.comments = cheat.comments;
    record.codes = cheat.codes;
    record.extensions = cheat.extensions;
    record.joker = cheat.joker;
    record.reversed = cheat.reversed;
    record.group = cheat.only;
    return record;
}

} // namespace kiv
