#pragma once
// Storing and removing one cheat of the checked-out game.

#include "cheats/cheat_record.h"
#include "database/document.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

struct AddCheatRequest {
    std::string key;          // game name + "#" + game ID
    std::string replacedName; // listed name of the entry to replace; also shown in the progress text
    std::string gameName;
    std::string gameId;
    CheatRecord cheat; // in stored form
};

struct AddCheatResult {
    bool stored = false;  // false when the key or the replaced name was refused
    bool newGame = false; // the game was created: its row goes into the game list at `gameindex`
    std::size_t gameindex = 0;
};

// Writes the entry into the checked-out game (checking the game of `key` out first, creating it when the
// database does not hold it), in the place of the entry listed as `replacedName` when there is one.
// `listRows` is the number of rows of the game list, the row of a new game that sorts last.
AddCheatResult AddCheat(Document& document, const AddCheatRequest& request, std::size_t listRows,
                        const Progress& progress = {});

struct RemoveCheatResult {
    bool gameFound = false;                // the checked-out block belongs to `key`
    std::optional<std::size_t> removedAt; // where the removed entry began in `gamecontent`
};

// Cuts the entry listed as `listedName` out of the checked-out block; the progress text is
// `statusPrefix` + the listed name.
RemoveCheatResult RemoveCheat(Document& document, std::string_view key, std::string_view listedName,
                              std::string_view statusPrefix = "Removing cheat ", const Progress& progress = {});

} // namespace kiv
