#pragma once
// The cheats of a game block as another emulator's file can hold them: extension groups resolved, values
// and ranges written as DuckStation options where it can take them and as one cheat per value
// elsewhere, jokers left out, names numbered and changed as the target needs, and a note for each loss.

#include "cheats/code_support.h"
#include "interchange/formats/loss_report.h"

#include <optional>
#include <string>
#include <string_view>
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

struct ExportedCheats {
    std::vector<ExportCheat> cheats;
    std::vector<LossEvent> events; // grouped by cheat in block order; `game` is kNoGame
};

// The cheats of the block (a game block of the database, header line first) for the target.
ExportedCheats exportedCheats(std::string_view block, CheatTarget target);

// The longest cheat name a PCSX file can hold: "[" + name + "]" and a line end fill PCSX's line buffer.
inline constexpr std::size_t kPcsxLongestName = 250;

} // namespace kiv
