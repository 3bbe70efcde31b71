#pragma once
// What the export needs of a format it writes: the cheats in the file's terms, how the file is named and
// what it keeps, the format's own rules for names, and the writer of the file's bytes.

#include "cheats/code_support.h"
#include "interchange/formats/loss_report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiv {

// One cheat of the target's file; texts in UTF-8.
struct ExportCheat {
    std::string name;
    std::string comment;                // DuckStation only
    std::vector<std::string> remarks;   // DuckStation only: the remark lines, ";" included
    std::vector<std::string> codeLines; // "XXXXXXXX YYYY"; "?" only for DuckStation's options
    struct Option {
        std::string text;
        std::string digits; // as many as the line's wildcards, upper-case hex
    };
    std::vector<Option> options;                              // DuckStation only
    std::optional<std::pair<std::string, std::string>> range; // DuckStation only: first and last digits
};

// How the export names a game's file, and what the file keeps of the game.
enum class FileNaming {
    ById,       // "<ID>.cht": a second game of one ID gets no file
    ByGameName, // "<game name>.cht": a second game of one name gets "<name> (2).cht"
};

struct CheatFileWriter {
    CheatTarget target; // the format's name and the emulators that load its files
    FileNaming naming;
    bool keepsGameName;      // (named by ID) the file holds the game's name
    bool keepsTexts;         // comments, remark lines, named values and ranges, as the format's options
    bool serialsShadow;      // the emulator loads "<ID><anything>.cht" for a game: such a name of another ID is
                             // not written
    std::size_t longestName; // of a cheat's name, in bytes
    // The format's own rules for a cheat's name (UTF-8), with notes of what they change; true when the
    // text itself changed (a note "name written as ..." follows).
    bool (*fitName)(std::string& name, std::vector<std::pair<LossKind, std::string>>& notes);
    // The file: the game's name (UTF-8, control characters blanked) and its cheats.
    std::string (*file)(std::string_view gameName, const std::vector<ExportCheat>& cheats);
};

} // namespace kiv
