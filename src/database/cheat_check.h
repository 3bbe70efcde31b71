#pragma once
// The cheat validation run over a whole database: every cheat of every game block, with the fields
// filled as selecting the cheat fills them.

#include <cstddef>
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

// Checks each block on its own (a repeated key too); group references are looked up in the block.
// Blocks are independent, so ranges of them are checked on up to `workers` threads; the result is the
// same for any number of workers.
CheatCheck checkAllCheats(std::string_view text, unsigned workers);
// With the workers that pay for a text of this size.
CheatCheck checkAllCheats(std::string_view text);

} // namespace kiv
