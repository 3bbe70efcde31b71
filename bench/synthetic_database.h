#pragma once
// Large cheat databases of realistic shape for the benchmarks: Windows-1252 text with CR LF lines,
// games of every region, cheats with levels, comments, wildcards with their extensions, extension
// groups and jokers, a few codes with opcodes the editor refuses, and the closing line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::bench {

struct DatabaseShape {
    std::size_t games = 50000;
    std::uint64_t seed = 1;
    // Every even-numbered game is that of the database of this seed (same header line; one in four of
    // them with other cheats), the rest are games of this database's own: the second database of a merge.
    std::optional<std::uint64_t> sharedWith;
    // Every game gets exactly this many cheats instead of the realistic spread.
    std::optional<std::size_t> cheatsPerGame;
    // When not 0, one more game with this many cheats stands last.
    std::size_t bigGameCheats = 0;
    // When not 0, the big game's first cheat has this many code lines.
    std::size_t longCheatLines = 0;
    // One game in 50 is the next disc of the game before it: the same name under another ID.
    bool discSets = false;
};

std::string generateDatabase(const DatabaseShape& shape);

// The key (name + "#" + ID) of game `index` of the database of `shape`.
std::string generatedGameKey(const DatabaseShape& shape, std::size_t index);

// The key of the big game.
inline constexpr std::string_view kBigGameKey = "Monster Codes Collection#SLUS-99999";

} // namespace kiv::bench
