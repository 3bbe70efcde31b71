#pragma once
// What a conversion between the database and another program's cheat file could not carry across, or
// carried only changed: one event per loss, for the report a user reads after an import or export.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

enum class LossKind {
    IdNotCarried,       // the file keeps no game ID, or the game has none to name a file after
    NameNotCarried,     // the file keeps no game name
    HashDropped,        // a revision-specific DuckStation file: its hash is not kept
    SerialDropped,      // a serial left out, or an ID the editor's check refuses
    Renamed,            // a name numbered, cut, changed or guarded
    CommentLost,        // a comment with no place in the target
    RemarkLost,         // remark or comment lines with no place in the target
    AuthorLost,         // a DuckStation author
    EnableDropped,      // an enabled cheat: the enable state is not kept
    WildcardsExpanded,  // a cheat with values written as one cheat per value
    RangeDropped,       // a range of values that could not be carried
    RangeClipped,       // a range cut to what the wildcards can hold
    OptionDropped,      // a named value that could not be carried
    OptionMasked,       // a named value wider than its wildcards
    GroupUnresolved,    // a "%" reference without its "&" group
    JokerNotExported,   // a joker cheat: no target has a joker prompt
    JokerAssumedNormal, // wildcards without values: imported as a Normal joker
    RangeAssumed,       // wildcards without values in a value to pick: imported as a range of every value
    CodeUnsupported,    // a code type the target (or the editor's check) does not take
    CodeDiffers,        // a code the target's emulators run differently
    CodeCut,            // a cheat longer than an emulator of the target runs: the lines past its limit
    CodeRepaired,       // a code line brought into "XXXXXXXX YYYY" form
    LineSkipped,        // a line that is neither code, comment nor key
    LineTooLong,        // a line the emulator itself would cut into pieces
    CheatNotImported,   // a cheat left out whole
    CheatNotExported,   // a cheat left out whole
    CheatInvalid,       // an imported cheat that the editor's check refuses
    KeyDropped,         // a setting of the cheat that is not carried
    KeySyntax,          // a key line the emulator's own reader takes otherwise than the import
    TextChanged,        // characters replaced in a text
    Encoding,           // the file's encoding or byte order mark is not what the emulator reads
    FileExists,         // an export target that exists already and is kept
    FileSkipped,        // a file not read or not written
    GameNotExported,    // a game that gets no file of the export, with the reason
    IdAmbiguous,        // a game found in a DAT by its name that fits several discs: the first is taken
    IdUnknown,          // a game whose ID a DAT does not list
};

std::string_view lossKindName(LossKind kind);

inline constexpr std::size_t kNoGame = static_cast<std::size_t>(-1);

struct LossEvent {
    std::size_t game = kNoGame; // the game of the read or export it belongs to; kNoGame for a file event
    std::string cheat;          // the cheat's name as the source gives it (UTF-8); empty for a game event
    LossKind kind = LossKind::TextChanged;
    std::string detail; // UTF-8
    bool operator==(const LossEvent&) const = default;
};

// A text in quotation marks, as the details of the report show texts.
std::string quoted(std::string_view text);

// One line of the report: key, tab, cheat name, tab, kind, tab, detail (all UTF-8). Tabs and line breaks
// inside the fields become spaces, so that the line always has its four fields.
std::string lossLine(std::string_view keyUtf8, const LossEvent& event);

} // namespace kiv
