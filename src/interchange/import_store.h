#pragma once
// Storing the cheats of one import in the chosen game.

#include "database/document.h"
#include "database/progress.h"
#include "interchange/html_import.h"
#include "interchange/import_dialog.h"

#include <cstddef>
#include <vector>

namespace kiv {

struct ImportStoreResult {
    std::vector<std::size_t> stored; // indexes of the cheats stored, in the order stored
    bool newGame = false;            // the game was created: its row goes into the game list at `gameindex`
    std::size_t gameindex = 0;
};

// Stores every cheat under the key GameTitle + "#" + GameID exactly as storing them one after the other
// as plain cheats would: each in the place of the entry listed under its description (the first
// store's place, the last store's codes), the others at the end of the block in the order stored, the
// game created when the database does not hold it. A cheat with an empty description is not stored.
// One pass over the block, however many cheats the page holds.
ImportStoreResult storeImportedCheats(Document& document, const ImportSettings& settings,
                                      const std::vector<ImportedCheat>& cheats, std::size_t listRows,
                                      const Progress& progress = {});

} // namespace kiv
