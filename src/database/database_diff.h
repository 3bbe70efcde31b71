#pragma once
// What changed from one database to another, game by game: games paired as the merge pairs them (the
// k-th occurrence of a header line in the second text with the k-th occurrence of the same line, letter
// case counting, in the first), and the cheats of a changed game paired the same way by listed name.
// Lines before the first game are not compared; a game's block stops before the closing line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

enum class Change { Added, Changed, Removed };

struct CheatDifference {
    Change change = Change::Added;
    std::string name; // the listed name
};

struct GameDifference {
    Change change = Change::Added;
    std::string key; // name + "#" + ID
    // For a changed game: its cheat entries (a description line and the lines up to the next one) that
    // are new or whose bytes differ, in the second text's order, then those of the first text that have
    // no partner, in its order.
    std::vector<CheatDifference> cheats;
};

struct DatabaseDifferences {
    // The added and changed games in the second text's order, then the removed ones in the first's.
    std::vector<GameDifference> games;
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    std::size_t unchanged = 0;
    bool differ() const { return added + removed + changed > 0; }
};

DatabaseDifferences diffDatabases(std::string_view before, std::string_view after);

} // namespace kiv
