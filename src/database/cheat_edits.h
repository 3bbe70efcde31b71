#pragma once
// The cheats of the checked-out game: selecting one into the editor's fields, storing one (Save in
// adding mode, Update, the import) and removing one.

#include "cheats/cheat.h"
#include "cheats/cheat_fields.h"
#include "cheats/cheat_validation.h"
#include "database/document.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

struct ShownCheat {
    bool gameFound = false;  // false: the checked-out block is not this game's, the editor goes idle
    bool entryFound = false; // false: no entry is listed under the name, the cheat fields stay empty
    CheatFields fields;      // the game's name and ID, and the entry's fields when found
};

// ShowCheat's data: the fields for the entry listed as `listedName` of the checked-out game of `key`;
// the progress text is "Reading cheat " + the listed name.
ShownCheat showCheat(const Document& document, std::string_view key, std::string_view listedName,
                     const Progress& progress = {});

struct AddCheatRequest {
    std::string key;          // game name + "#" + game ID
    std::string replacedName; // listed name of the entry to replace; also shown in the progress text
    std::string gameName;     // the game list row of a game that AddCheat creates
    std::string gameId;
    Cheat cheat; // in stored form
};

struct AddCheatResult {
    bool stored = false;  // false when the key or the replaced name was refused
    bool newGame = false; // the game was created: its row goes into the game list at `gameindex`
    std::size_t newGameRow = 0;
};

// Writes the entry into the checked-out game (checking the game of `key` out first, creating it when the
// database does not hold it), in the place of the entry listed as `replacedName` when there is one.
// `listRows` is the number of rows of the game list, the row of a new game that sorts last.
AddCheatResult addCheat(Document& document, const AddCheatRequest& request, std::size_t listRows,
                        const Progress& progress = {});

struct RemoveCheatResult {
    bool gameFound = false;               // the checked-out block belongs to `key`
    std::optional<std::size_t> removedAt; // where the removed entry began in `gamecontent`
};

// Cuts the entry listed as `listedName` out of the checked-out block, with every line up to the next
// description or header line; the progress text is `statusPrefix` + the listed name. Sets
// `DataChanged` whenever the game was found.
RemoveCheatResult removeCheat(Document& document, std::string_view key, std::string_view listedName,
                              std::string_view statusPrefix = "Removing cheat ", const Progress& progress = {});

struct StoreCheatResult {
    CheatValidation validation; // when it failed, nothing was stored
    AddCheatResult added;
};

// Save in adding mode: the fields are checked (groups of the checked-out game), then the cheat is
// stored under the key of the trimmed game name and ID, replacing the entry listed as its description.
StoreCheatResult saveNewCheat(Document& document, const CheatFields& fields, std::size_t listRows,
                              const Progress& progress = {});

// Update with a cheat selected: the fields are checked, then replace the entry listed as `selectedName`
// of the game `selectedKey`.
StoreCheatResult updateCheat(Document& document, const std::string& selectedKey, std::string_view selectedName,
                             const CheatFields& fields, std::size_t listRows, const Progress& progress = {});

} // namespace kiv
