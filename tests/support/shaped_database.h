#pragma once
// Databases with the shapes the real lists have, made by the tests themselves: games of every region,
// names shared by the discs of one set, a game of 4,377 cheats whose first cheat has 513 code lines,
// levels, comments, wildcards with their "$" values and "?" ranges, extension groups and their "%"
// users, jokers, and a few codes the editor refuses.

#include "synthetic_database.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::test {

inline constexpr std::string_view kShapedBigGameKey = bench::kBigGameKey;
inline constexpr std::size_t kShapedBigGameCheats = 4377;

inline std::string shapedDatabase(std::size_t games = 600, std::uint64_t seed = 7) {
    bench::DatabaseShape shape;
    shape.games = games;
    shape.seed = seed;
    shape.bigGameCheats = kShapedBigGameCheats;
    shape.longCheatLines = 513;
    shape.discSets = true;
    return bench::generateDatabase(shape);
}

// The same games, each cheat with a comment line where it had none: the database a contributor sends back
// with notes added.
inline std::string withCommentsAdded(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 2;
        const std::string_view line = text.substr(start, next - start);
        out.append(line);
        const bool description = line.starts_with('"') || line.starts_with('\xA7');
        if (description && !text.substr(next).starts_with('.')) {
            out.append(".Noted by a contributor\r\n");
        }
        start = next;
    }
    return out;
}

} // namespace kiv::test
