#pragma once
// The values of the cheat editor's fields: what selecting a cheat shows in them, what the validation
// checks and what storing takes from them.

#include "cheats/cheat.h"
#include "cheats/cheat_reader.h"

#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// The cheat as typed (txtDescription, txtComments, txtCodes and txtExtensions with their lines joined by
// CR LF as typed, chkJoker, optJoker "Reversed" selected, chkCodeExtensionsOnly) and the game it goes to.
struct CheatFields : Cheat {
    std::string gameName; // txtGameName
    std::string gameId;   // txtID

    bool operator==(const CheatFields&) const = default;
};

// The game name and ID fields for a game key ("name#ID"): the text before and after its first "#", the
// ID in capitals as its field turns it; without "#" the whole key is the name.
void showGame(CheatFields& fields, std::string_view key);

// The fields as selecting an entry fills them from the lines the reader took: a joker line ticks
// "Joker Command" with its direction, another description line unticks it; the first group line
// ticks "Only", which empties the code lines shown before it; code and extension lines are appended.
CheatFields fieldsOf(const std::vector<EntryLine>& lines);

// Selecting the entry listed as `name` in a game block: the game from the block's header line and the
// entry's fields; nothing when no entry of the block is found under that name.
std::optional<CheatFields> showCheat(const EntryReader& reader, std::string_view block, std::string_view name);
std::optional<CheatFields> showCheat(std::string_view block, std::string_view name);

// What storing takes from validated fields: the cheat in stored form (FormatCodes, FormatExtensions,
// "Only" as the group flag).
Cheat storedCheat(const CheatFields& fields);

} // namespace kiv
