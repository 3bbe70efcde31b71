#pragma once
// The check that the cheat editor's fields run before a cheat is stored: the game name and ID, the
// description, the Game Shark codes and the code extensions, in a fixed order, stopping at the first
// rule that fails. Pure: the caller shows the message, focuses the field and writes the trimmed values
// back into the fields.

#include "cheats/cheat_fields.h"
#include "cheats/extension_groups.h"

#include <string>
#include <string_view>

namespace kiv {

// Messages that the import dialog's checks share with the cheat check.
inline constexpr std::string_view kInvalidGameNameMessage =
    "Invalid characters in game name.\r\nDo not include # or tabs";
inline constexpr std::string_view kNoGameIdMessage = "You should provide the id of the game.";
inline constexpr std::string_view kGameIdFormatMessage = "The game id is invalid. It should have the format "
                                                         "Szxx-0000.\r\n"
                                                         "Where z is L or C, and xx is: \r\n"
                                                         "US for NTSC (US and Canada)\r\n"
                                                         "ES for PAL (Europe)\r\n"
                                                         "PS for JAP (Japan)";

// The field that the user has to correct; None leaves the focus where it is.
enum class CheatField { None, GameName, GameId, Description, Comments, Codes, Extensions };

struct CheatValidation {
    std::string message; // empty when every rule passed; lines joined by CR LF
    CheatField focus = CheatField::None;
    // The fields with the game name, ID, description and comments trimmed as far as the check got:
    // a field after the failing rule keeps its text.
    CheatFields fields;
    bool ok() const { return message.empty(); }
};

// `groups` are the extension groups of the checked-out game, for "%" references.
CheatValidation validateCheat(const CheatFields& fields, const ExtensionGroups& groups);
CheatValidation validateCheat(const CheatFields& fields, std::string_view gameBlock);

// The rules of the cheat alone, without those of its game's name and ID: what an import checks of each
// cheat it brings. `groups` are the extension groups of the game it goes to.
CheatValidation validateCheatContent(const Cheat& cheat, const ExtensionGroups& groups);

// The game name rules alone, for the rename of a game: the name is trimmed for the check only.
CheatValidation validateGameName(std::string_view gameName);

// The opcodes a code line may begin with, in the order of the opcode message.
struct Opcode {
    std::string_view code;
    std::string_view meaning;
};
inline constexpr Opcode kOpcodes[] = {
    {"80", "16-Bit Constant Write"}, {"30", "8-Bit Constant Write"},   {"10", "16-Bit Increment Once"},
    {"11", "16-Bit Decrement Once"}, {"20", "8-Bit Increment Once"},   {"21", "8-Bit Decrement Once"},
    {"50", "Serial Repeater"},       {"D0", "16-Bit If Equal To"},     {"D1", "16-Bit If Not Equal To"},
    {"D2", "16-Bit If Less Than"},   {"D3", "16-Bit If Greater Than"}, {"E0", "8-Bit If Equal To"},
    {"E1", "8-Bit If Not Equal To"}, {"E2", "8-Bit If Less Than"},     {"E3", "8-Bit If Greater Than"},
};

} // namespace kiv
