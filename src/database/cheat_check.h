#pragma once
// The cheat validation run over a whole database: every cheat of every game block, with the fields
// filled as selecting the cheat fills them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

inline constexpr std::string_view kUnreadableCheat = "cannot be read under its listed name";

struct InvalidCheat {
    std::string key; // name + "#" + ID of the block's header line
    std::string listedName;
    std::string message; // the validation's message, or kUnreadableCheat
};

struct CheatCheck {
    std::size_t cheats = 0;
    std::size_t games = 0;
    std::vector<InvalidCheat> invalid; // in text order
};

struct CheatCheckTotals {
    std::size_t cheats = 0;
    std::size_t games = 0;
    std::size_t invalid = 0;
};

using InvalidCheatReport = std::function<void(const InvalidCheat&)>;

// Checks each block on its own (a repeated key too); group references are looked up in the block.
// Blocks are independent, so ranges of them are checked on up to `workers` threads; the result is the
// same for any number of workers. Each invalid cheat goes to `report` in text order as soon as its
// batch of blocks is checked, so that the findings of a whole database are never held at once.
CheatCheckTotals checkAllCheats(std::string_view text, unsigned workers, const InvalidCheatReport& report);
// With the workers that pay for a text of this size.
CheatCheckTotals checkAllCheats(std::string_view text, const InvalidCheatReport& report);
// The findings collected.
CheatCheck checkAllCheats(std::string_view text, unsigned workers);
CheatCheck checkAllCheats(std::string_view text);

} // namespace kiv
