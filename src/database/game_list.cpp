#include "database/game_list.h"

#include "base/text_case.h"
#include "database/layout.h"

namespace kiv {

std::string GameListing::tooltip() const {
    if (rows.size() == gamesRead) {
        return std::to_string(rows.size()) + " games listed";
    }
    return std::to_string(rows.size()) + " of " + std::to_string(gamesRead) + " games listed";
}

GameListing listGames(std::string_view text, std::string_view filter, const Progress& progress) {
    GameListing listing;
    forEachHeaderLine(text, [&](std::size_t, std::string_view line) {
        ++listing.gamesRead;
        if (progress) {
            progress("Reading game " + std::to_string(listing.gamesRead));
        }
        if (filter.empty() || containsNoCase(line, filter)) {
            const GameHeader header = splitHeader(line);
            listing.rows.push_back({std::string(header.name), std::string(header.id)});
        }
    });
    return listing;
}

} // namespace kiv
