#pragma once
// The cheats of a game block as another emulator's file can hold them: extension groups resolved, values
// and ranges written as DuckStation options where it can take them and as one cheat per value
// elsewhere, jokers left out, names numbered and changed as the target needs, and a note for each loss.

#include "interchange/formats/cheat_file_writer.h"
#include "interchange/formats/loss_report.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct ExportedCheats {
    std::vector<ExportCheat> cheats;
    std::vector<LossEvent> events; // grouped by cheat in block order; `game` is kNoGame
};

// The cheats of the block (a game block of the database, header line first) for the target.
ExportedCheats exportedCheats(std::string_view block, const CheatFileWriter& writer);

} // namespace kiv
