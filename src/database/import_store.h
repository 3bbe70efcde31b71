#pragma once
// Storing the cheats of one import in the chosen game: a saved code page, or another emulator's file.

#include "base/game_key.h"
#include "cheats/cheat.h"
#include "database/document.h"
#include "database/progress.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kiv {

// The game an import stores into, found by its key name + "#" + ID or created.
struct ImportTarget {
    std::string name;
    std::string id;
    std::string key() const { return GameKey{name, id}.format(); }
};

struct ImportStoreResult {
    std::vector<std::size_t> stored; // indexes of the cheats stored, in the order stored
    bool newGame = false;            // the game was created: its row goes into the game list at `gameindex`
    std::size_t newGameRow = 0;
};

// Stores every cheat into the target game exactly as storing them one after the other would: each in the
// place of the entry listed under its description (the first store's place, the last store's content),
// the others at the end of the block in the order stored, the game created when the database does not
// hold it. A cheat with an empty description is not stored. One pass over the block, however many
// cheats the import holds.
ImportStoreResult storeImportedCheats(Document& document, const ImportTarget& target, const std::vector<Cheat>& cheats,
                                      std::size_t listRows, const Progress& progress = {});

// A game block (header line first) with the cheats of `order` stored into it as storing them one after
// the other into the checked-out game would: each description's entry goes where its first store puts it
// and holds its last store's content. Nothing for a block whose entries cannot all be found again: one
// that holds another header line or ends without CR LF.
std::optional<std::string> storedIntoBlock(std::string_view block, const std::vector<Cheat>& cheats,
                                           std::span<const std::size_t> order, const Progress& progress = {});

} // namespace kiv
