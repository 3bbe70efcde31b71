#pragma once
// Exporting one game of the database into another emulator's cheat file: the file's name and content,
// and the notes of what the file cannot carry.

#include "interchange/formats/cheat_file.h"
#include "interchange/formats/loss_report.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct ExportedFile {
    std::string name;  // UTF-8, without a folder: "<ID>.cht" (DuckStation, PCSX) or "<game name>.cht"
    std::string bytes; // the file's content
    std::size_t cheats = 0;
};

struct GameExport {
    std::string key;                  // the game's key, Windows-1252
    std::optional<ExportedFile> file; // nothing when no cheat can be written or no file name made
    std::vector<LossEvent> events;    // grouped by cheat; `game` is kNoGame
};

// Exports the block (a game block of the database, header line first) into a format the export writes.
GameExport exportGame(std::string_view block, CheatFormat format);

// A name usable as a file name on every system: "\ / : * ? " < > |" and control characters become "_";
// an empty name is "_".
std::string safeFileName(std::string_view utf8);

} // namespace kiv
