/*
 * Turns the header lines of a database text into list rows and finds the keys that share an ID.
 * One filter test decides what is listed, both for a text in memory and for a file read in chunks.
 * The in-memory listing also counts the headers the filter drops, and the tooltip draws on that
 * count.
 */
#include "database/game_list.h"

#include "base/text_case.h"
#include "database/layout.h"
#include "files/line_chunks.h"

#include <algorithm>

namespace kiv {

std::string GameListing::tooltip() const {
    if (rows.size() == gamesRead) {
        return std::to_string(rows.size()) + " games listed";
    }
    return std::to_string(rows.size()) + " of " + std::to_string(gamesRead) + " games listed";
}

namespace {

bool isListed(std::string_view headerLine, std::string_view filter) {
    return filter.empty() || containsNoCase(headerLine, filter);
}

} // namespace

GameListing listGames(std::string_view text, std::string_view filter, const Progress& progress) {
    GameListing listing;
    forEachHeaderLine(text, [&](std::size_t, std::string_view line) {
        // Counted before the filter, so progress covers the games left out too: 3 rows from 10
        // headers give "3 of 10 games listed".
        ++listing.gamesRead;
        if (progress) {
            progress("Reading game " + std::to_string(listing.gamesRead));
        }
        if (isListed(line, filter)) {
            const GameKey header = splitHeader(line);
            // Copied into strings of their own, so the rows don't depend on the text staying
            // alive.
            listing.rows.push_back({std::string(header.name), std::string(header.id)});
        }
    });
    return listing;
}

ReadResult listGamesOfFile(FileSystem& fs, const std::filesystem::path& path, std::string_view filter,
                           const std::function<void(const GameKey& row)>& row,
                           const std::function<void(std::string_view bytes)>& read) {
    auto listLines = [&](std::string_view lines) {
        if (read) {
            read(lines);
        }
        forEachHeaderLine(lines, [&](std::size_t, std::string_view line) {
            if (isListed(line, filter)) {
                row(splitHeader(line));
            }
        });
    };
    // What follows the last CR LF of the file is no header line, so it is never listed.
    std::string rest;
    const ReadResult result = readLinesInChunks(fs, path, listLines, rest);
    if (result.ok && read) {
        read(rest);
    }
    return result;
}

std::vector<std::string> keysWithId(std::string_view text, std::string_view id) {
    std::vector<std::string> keys;
    forEachHeaderLine(text, [&](std::size_t, std::string_view line) {
        const GameKey game = splitHeader(line);
        // Without the first test an empty id would match every game that has none.
        if (!game.id.empty() && equalsNoCase(game.id, id)) {
            std::string key = game.format();
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(std::move(key));
            }
        }
    });
    return keys;
}

} // namespace kiv
