#pragma once
// The game list: one row per header line of the text, in text order, optionally narrowed to the lines
// that contain a filter text.

#include "database/layout.h"
#include "database/progress.h"
#include "files/file_system.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct GameRow {
    std::string name;
    std::string id;
    std::string key() const { return GameKey{name, id}.format(); }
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

// The keys of the games whose ID is `id`, letter case aside, in text order, each key once.
std::vector<std::string> keysWithId(std::string_view text, std::string_view id);

// The rows that listGames gives for the text of a database file, handed to `row` in order while the file
// is read in chunks, so that the file is never held whole. Nothing of the file is kept when reading fails.
// `read`, when given, sees all of the file as it is read: whole lines, then what follows the last CR LF.
ReadResult listGamesOfFile(FileSystem& fs, const std::filesystem::path& path, std::string_view filter,
                           const std::function<void(const GameKey& row)>& row,
                           const std::function<void(std::string_view bytes)>& read = {});

} // namespace kiv
