#pragma once
// A game's key: its name and ID joined by "#" ("Crash Bandicoot#SCUS-94900"), which is what the game's
// header line holds after its leading "#". The name holds no "#"; everything after the first is the ID.

#include <optional>
#include <string>
#include <string_view>

namespace kiv {

struct GameKey {
    std::string_view name;
    std::string_view id;

    // Splits at the first "#"; nothing for a text without one. The parts are views into `key`.
    static std::optional<GameKey> parse(std::string_view key);
    // name + "#" + id.
    std::string format() const;
};

// The header line of the game of `key` (a formatted key), without its CR LF: "#" + key.
std::string headerLineOfKey(std::string_view key);

} // namespace kiv
