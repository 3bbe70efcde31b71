#pragma once
// Storing the games of many imported files at once, as storing each game's cheats in turn would, but
// with one pass over the text instead of one check-out and check-in per game.

#include "database/document.h"
#include "database/import_store.h"
#include "database/progress.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kiv {

struct GameImport {
    ImportTarget target;
    std::vector<Cheat> cheats;
};

struct GamesStoreResult {
    std::size_t cheats = 0;            // cheats stored
    std::vector<std::string> games;    // the keys stored into, each once, in the order first stored
    std::vector<std::string> newGames; // the keys of the games created, in the order created
};

// Ends as storeImportedCheats for each import in turn and a check-in: the edited game is checked in first,
// every game's cheats go into its block, a game the text does not hold gets its header line at the place
// that checking it out would give it then. Afterwards nothing is checked out.
GamesStoreResult storeImportedGames(Document& document, std::vector<GameImport> imports, const Progress& progress = {});

} // namespace kiv
