#pragma once
// Exporting games into a folder of another emulator's cheat files: which file each game goes into.

#include "interchange/formats/cheat_export.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiv {

// A game of the export as the plan sees it: the name of the file its export makes, if any.
struct PlannedFile {
    std::optional<std::string> name; // UTF-8; reset when the file is not to be written
    std::vector<LossEvent> notes;    // about the file, reported before the export's own
};

// Gives the games' files their names in `folder`: a file name that an earlier game of the export has is
// numbered (libretro, named after games) or not written (named after IDs); a DuckStation file whose name
// is another game's serial and more (one of the export's or a file in the folder) is never written
// beside it, since DuckStation would load it for that game too.
void planFileNames(std::vector<PlannedFile>& files, CheatTarget target, const std::filesystem::path& folder);

} // namespace kiv
