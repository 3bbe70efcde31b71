#include "database/games_store.h"

#include "base/text.h"
#include "base/text_case.h"
#include "base/work_threads.h"
#include "database/game_placement.h"
#include "database/layout.h"

#include <atomic>
#include <cstdint>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace kiv {

namespace {

struct Game {
    ImportTarget target;
    std::string key;
    std::vector<Cheat> cheats;
};

// The imports by game, in the order each game is first stored into; cheats without a description are
// never stored, and a game without any other is not created.
std::vector<Game> gamesOf(std::vector<GameImport>& imports) {
    std::vector<Game> games;
    std::unordered_map<std::string, std::size_t> byKey;
    for (GameImport& import : imports) {
        std::erase_if(import.cheats, [](const Cheat& cheat) { return cheat.description.empty(); });
        if (import.cheats.empty()) {
            continue;
        }
        const auto [it, first] = byKey.try_emplace(import.target.key(), games.size());
        if (first) {
            games.push_back({import.target, import.target.key(), std::move(import.cheats)});
        } else {
            std::vector<Cheat>& cheats = games[it->second].cheats;
            cheats.insert(cheats.end(), std::make_move_iterator(import.cheats.begin()),
                          std::make_move_iterator(import.cheats.end()));
        }
    }
    return games;
}

struct Header {
    std::size_t position;
    std::size_t end; // where its block ends
};

// The first header line each key finds: the line "#" + key, or for a key with an empty ID ("name#")
// also "#" + name, whichever comes first.
class HeaderLookup {
public:
    explicit HeaderLookup(std::string_view text, std::vector<Header>& headers) {
        forEachHeaderLine(text, [&](std::size_t position, std::string_view line) {
            first_.try_emplace(line, headers.size());
            headers.push_back({position, blockEnd(text, position)});
        });
    }

    std::optional<std::size_t> find(const std::string& key) const {
        std::optional<std::size_t> found = lookUp("#" + key);
        if (key.find('#') + 1 == key.size()) {
            const std::optional<std::size_t> bare = lookUp("#" + key.substr(0, key.size() - 1));
            if (bare && (!found || *bare < *found)) {
                found = bare;
            }
        }
        return found;
    }

private:
    std::optional<std::size_t> lookUp(const std::string& line) const {
        const auto it = first_.find(line);
        return it == first_.end() ? std::nullopt : std::optional(it->second);
    }

    std::unordered_map<std::string_view, std::size_t> first_;
};

// Storing one game after the other, where the one pass cannot be sure to give the same text: a text
// whose last line has no CR LF (storing takes it into the last block) or keys that the store refuses.
bool needsOneByOne(std::string_view text, const std::vector<Game>& games) {
    if (!text.empty() && !endsWithCrLf(text)) {
        return true;
    }
    return std::any_of(games.begin(), games.end(),
                       [](const Game& game) { return game.key.size() < 2 || game.key.find_first_of("\r\n") != npos; });
}

GamesStoreResult storeOneByOne(Document& document, const std::vector<Game>& games, const Progress& progress) {
    GamesStoreResult result;
    for (const Game& game : games) {
        const ImportStoreResult stored = storeImportedCheats(document, game.target, game.cheats, 0, progress);
        result.cheats += stored.stored.size();
        result.games.push_back(game.key);
        if (stored.newGame) {
            result.newGames.push_back(game.key);
        }
    }
    document.checkIn(progress);
    document.dropCheckOut(document.selectedGame());
    return result;
}

std::vector<std::size_t> allOf(const std::vector<Cheat>& cheats) {
    std::vector<std::size_t> order(cheats.size());
    std::iota(order.begin(), order.end(), 0);
    return order;
}

} // namespace

GamesStoreResult storeImportedGames(Document& document, std::vector<GameImport> imports, const Progress& progress) {
    std::vector<Game> games = gamesOf(imports);
    if (games.empty()) {
        return {};
    }
    // One step of the history, which shows the first game stored once it is made again.
    EditStep step(document, {"Import Cheat Files", {}}, {document.selectedGame(), {}});
    step.placeAfter({games.front().key, {}});
    document.checkIn(progress);
    const std::string_view text = document.text();
    if (needsOneByOne(text, games)) {
        return storeOneByOne(document, games, progress);
    }
    std::vector<Header> headers;
    const HeaderLookup lookup(text, headers);
    // Each game's new block, and where it goes: in place of the block of a header line, or as a new game.
    std::vector<std::optional<std::size_t>> replacing(headers.size());
    std::vector<std::string> blocks(games.size());
    std::vector<std::size_t> created;
    GamesStoreResult result;
    for (std::size_t g = 0; g < games.size(); ++g) {
        const Game& game = games[g];
        if (progress) {
            progress("Importing game " + game.key);
        }
        const std::optional<std::size_t> header = lookup.find(game.key);
        if (header && replacing[*header]) {
            return storeOneByOne(document, games, progress);
        }
        if (header) {
            replacing[*header] = g;
            blocks[g] = text.substr(headers[*header].position, headers[*header].end - headers[*header].position);
        } else {
            created.push_back(g);
            blocks[g] = "#" + game.key + std::string(kCrLf);
            result.newGames.push_back(game.key);
        }
        result.cheats += game.cheats.size();
        result.games.push_back(game.key);
    }
    // The blocks are independent: they are filled at once, and the cheats given back the same way.
    std::atomic<bool> refused = false;
    forEachInParallel(games.size(), [&](std::size_t g) {
        if (std::optional<std::string> stored = storedIntoBlock(blocks[g], games[g].cheats, allOf(games[g].cheats))) {
            blocks[g] = std::move(*stored);
        } else {
            refused = true;
        }
    });
    if (refused) {
        return storeOneByOne(document, games, progress);
    }
    forEachInParallel(games.size(), [&](std::size_t g) { std::vector<Cheat>().swap(games[g].cheats); });
    // The order of the blocks: the header lines of the text, and the new games where checking them out
    // in turn would have put them. Items below headers.size() are header lines, the others new games.
    std::vector<std::size_t> order(headers.size());
    std::iota(order.begin(), order.end(), 0);
    if (!created.empty()) {
        // Each header text in lower case up to the CR that ends its line, as the placement compares it.
        std::vector<std::string> lowered;
        lowered.reserve(headers.size() + created.size());
        PlacementOrder placing;
        placing.reserve(headers.size() + created.size());
        for (const Header& header : headers) {
            const std::size_t position = header.position + 1;
            lowered.push_back(toLower(text.substr(position, findCrLf(text, position) + 1 - position)));
            placing.append(lowered.back());
        }
        for (const std::size_t g : created) {
            lowered.push_back(toLower(games[g].key) + '\r');
            placing.place(std::string_view(lowered.back()).substr(0, games[g].key.size()), lowered.back());
        }
        std::vector<std::size_t> items(headers.size());
        std::iota(items.begin(), items.end(), 0);
        for (const std::size_t g : created) {
            items.push_back(headers.size() + g);
        }
        order.clear();
        for (const std::uint32_t number : placing.inOrder()) {
            order.push_back(items[number]);
        }
    }
    const std::size_t leadingEnd = headers.empty() ? withoutClosingLine(text).size() : headers.front().position;
    const std::size_t tailStart = headers.empty() ? leadingEnd : headers.back().end;
    std::string stored;
    stored.reserve(text.size() + text.size() / 4);
    stored.append(text.substr(0, leadingEnd));
    for (const std::size_t item : order) {
        if (item >= headers.size()) {
            stored.append(blocks[item - headers.size()]);
        } else if (replacing[item]) {
            stored.append(blocks[*replacing[item]]);
        } else {
            stored.append(text.substr(headers[item].position, headers[item].end - headers[item].position));
        }
    }
    stored.append(text.substr(tailStart));
    document.replaceText(0, text.size(), stored);
    document.dropCheckOut(document.selectedGame());
    document.markChanged();
    return result;
}

} // namespace kiv
