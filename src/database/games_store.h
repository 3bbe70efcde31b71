#pragma once
// Storing the games of many imported files at once, as storing each game's cheats in turn would, but
// with one pass over the text instead of one check-out and check-in per game.

#include "database/document.h"
#include "database/import_store.h"
#include "database/pieced_text.h"
#include "database/progress.h"

#include <cstddef>
#include <memory>
#include <optional>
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
// that checking it out would give it then. Afterwards nothing is checked out. One step of the history.
GamesStoreResult storeImportedGames(Document& document, std::vector<GameImport> imports, const Progress& progress = {});

// The same store, taken apart so that the imports need not be held at once: each game's block is made
// from its first import on any thread, as soon as that import is read, and the blocks are taken in the
// order of the imports. Only a game stored into again needs its later imports' cheats.
class GamesStore {
public:
    // Checks the edited game in and finds the text's header lines. The document must not change until
    // the store is done.
    explicit GamesStore(Document& document, const Progress& progress = {});
    ~GamesStore();
    GamesStore(const GamesStore&) = delete;
    GamesStore& operator=(const GamesStore&) = delete;

    // False when the one pass cannot store into this text (its last line has no CR LF): then the games
    // must be stored one by one, as storeImportedGames does.
    bool onePass() const;

    // A game's block after its first import, with the cheats stored.
    struct Block {
        ImportTarget target;
        std::string key;
        std::size_t header = 0; // the header line whose block it replaces, when `replaces`
        bool replaces = false;  // false: a new game
        std::string text;
        std::size_t cheats = 0; // stored
        bool onePass = true;    // false: the one pass cannot store this game
    };
    // Safe on any thread. Nothing for an import without a cheat to store (one with a description).
    std::optional<Block> firstStore(const ImportTarget& target, const std::vector<Cheat>& cheats) const;

    // In the order of the imports. Whether a block of the key was taken already.
    bool holds(const std::string& key) const;
    // False when the one pass cannot store the games: nothing of the store may then be used.
    bool take(Block block, const Progress& progress = {});
    // A later import of a game taken already.
    bool takeMore(const std::string& key, const std::vector<Cheat>& cheats);

    // The text with every block in place, as pieces of the document's text and of the blocks, which are
    // moved into it: the store is spent.
    PiecedText storedText();
    const GamesStoreResult& result() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kiv
