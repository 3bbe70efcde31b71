#pragma once
// The game list: one row per header line of the text, in text order, optionally narrowed to the lines
// that contain a filter text.

#include "database/progress.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct GameRow {
    std::string name;
    std::string id;
    std::string key() const { return name + "#" + id; }
};

struct GameListing {
    std::vector<GameRow> rows;
    std::size_t gamesRead = 0;
    // The list's tooltip: "N games listed" or "N of M games listed".
    std::string tooltip() const;
};

// The filters of the region buttons: NTSC, PAL, JAP and All.
inline constexpr std::string_view kRegionFilters[] = {"US-", "ES-", "PS-", ""};

GameListing listGames(std::string_view text, std::string_view filter, const Progress& progress = {});

} // namespace kiv
