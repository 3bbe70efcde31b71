#pragma once
// Exporting games into a folder of another emulator's cheat files: which file each game goes into.

#include "interchange/disc/dat_file.h"
#include "interchange/formats/cheat_export.h"
#include "interchange/formats/cheat_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiv {

// A game of the export as the plan sees it: the name of the file its export makes, if any.
struct PlannedFile {
    std::string key;                 // the game's, Windows-1252
    std::optional<std::string> name; // UTF-8; reset, with a note why, when the file is not to be written
    std::vector<LossEvent> notes;    // about the file, reported before the export's own
};

// Gives the games' files their names in `folder`: a file name that an earlier game of the export has is
// numbered (files named after games, as libretro's) or not written (named after IDs); a file whose name is
// another game's serial and more (one of the export's or a file in the folder) is never written beside it
// for an emulator that would load it for that game too (DuckStation).
//
// With a DAT, files named after games (libretro) are named after the DAT's name of the disc of the game's
// ID, the name RetroArch loads a disc's cheats by: the first disc of that serial, or the one named as the
// game is (letter case aside); a second game of the same ID takes the serial's next disc not yet written.
// A game whose ID the DAT lacks keeps its own name, noted.
void planFileNames(std::vector<PlannedFile>& files, CheatFormat format, const std::filesystem::path& folder,
                   const DatTable* dat = nullptr);

} // namespace kiv
