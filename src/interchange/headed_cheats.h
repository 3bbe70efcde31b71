#pragma once
// Files whose cheats are each a header line (a name, maybe with a comment or an enabled mark) followed by
// code lines: PCSX, ePSXe and the games of DuckStation's older database share how those are imported.

#include "interchange/cheat_collector.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct HeadedCheat {
    std::string_view name;
    std::string_view comment;
    bool enabled = false;
    std::vector<std::string_view> lines; // trimmed, not empty
};

struct HeadedCheats {
    std::vector<HeadedCheat> cheats;
    std::size_t comments = 0; // comment lines, which are not imported
    std::size_t before = 0;   // other lines before the first cheat, which belong to none

    // A line of the current cheat, or one before the first.
    void addLine(std::string_view line);
};

// Imports the cheats in order: the lines that belong to no cheat and the comment lines are counted in
// game notes; an enabled cheat is reported, as the database keeps no enable state.
void importHeadedCheats(const HeadedCheats& file, CheatCollector& collector);

} // namespace kiv
