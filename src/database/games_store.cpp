#include "database/games_store.h"

#include "base/text.h"
#include "base/text_case.h"
#include "base/work_threads.h"
#include "database/game_placement.h"
#include "database/layout.h"

#include <atomic>
#include <cstdint>
#include <deque>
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
        std::optional<std::size_t> found = lookUp(std::string("#").append(key));
        if (key.find('#') + 1 == key.size()) {
            const std::optional<std::size_t> bare = lookUp(std::string("#").append(key, 0, key.size() - 1));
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

// A key the one pass refuses: storing it one game after the other gives what the pass cannot be sure to.
bool refusedKey(std::string_view key) {
    return key.size() < 2 || key.find_first_of("\r\n") != npos;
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

// The cheats that are stored: those with a description.
std::vector<std::size_t> storedOf(const std::vector<Cheat>& cheats) {
    std::vector<std::size_t> order;
    order.reserve(cheats.size());
    for (std::size_t i = 0; i < cheats.size(); ++i) {
        if (!cheats[i].description.empty()) {
            order.push_back(i);
        }
    }
    return order;
}

} // namespace

struct GamesStore::State {
    std::string_view text;
    bool onePass = true;
    std::vector<Header> headers;
    std::optional<HeaderLookup> lookup;
    std::vector<Block> blocks; // in the order taken
    std::unordered_map<std::string, std::size_t> blockOfKey;
    std::vector<std::optional<std::size_t>> replacing; // for each header line, the block that replaces its block
    GamesStoreResult result;
    // The new games placed among the header lines as they are taken, while other threads still read:
    // the header texts and keys in lower case up to the CR that ends their lines, as the placement
    // compares them (a deque keeps each where it is), and the block of each placed game.
    PlacementOrder placing;
    std::deque<std::string> lowered;
    std::vector<std::size_t> placedBlocks;

    void place(std::size_t block) {
        if (lowered.empty()) {
            placing.reserve(headers.size() + 1);
            for (const Header& header : headers) {
                const std::size_t position = header.position + 1;
                lowered.push_back(toLower(text.substr(position, findCrLf(text, position) + 1 - position)));
                placing.append(lowered.back());
            }
        }
        const std::string& key = blocks[block].key;
        lowered.push_back(toLower(key) + '\r');
        placing.place(std::string_view(lowered.back()).substr(0, key.size()), lowered.back());
        placedBlocks.push_back(block);
    }
};

GamesStore::GamesStore(Document& document, const Progress& progress) : state_(std::make_unique<State>()) {
    document.checkIn(progress);
    State& state = *state_;
    state.text = document.text();
    // Storing takes a last line without CR LF into the last block, which the pass cannot be sure to do alike.
    state.onePass = state.text.empty() || endsWithCrLf(state.text);
    state.lookup.emplace(state.text, state.headers);
    state.replacing.resize(state.headers.size());
}

GamesStore::~GamesStore() = default;

bool GamesStore::onePass() const {
    return state_->onePass;
}

std::optional<GamesStore::Block> GamesStore::firstStore(const ImportTarget& target,
                                                        const std::vector<Cheat>& cheats) const {
    const std::vector<std::size_t> order = storedOf(cheats);
    if (order.empty()) {
        return std::nullopt;
    }
    Block block;
    block.target = target;
    block.key = target.key();
    block.cheats = order.size();
    if (refusedKey(block.key)) {
        block.onePass = false;
        return block;
    }
    const State& state = *state_;
    const std::optional<std::size_t> header = state.lookup->find(block.key);
    block.replaces = header.has_value();
    block.header = header.value_or(0);
    const std::string created = header ? std::string() : "#" + block.key + std::string(kCrLf);
    const std::string_view base = header
                                      ? state.text.substr(state.headers[*header].position,
                                                          state.headers[*header].end - state.headers[*header].position)
                                      : std::string_view(created);
    std::optional<std::string> stored = storedIntoBlock(base, cheats, order);
    if (!stored) {
        block.onePass = false;
        return block;
    }
    block.text = std::move(*stored);
    return block;
}

bool GamesStore::holds(const std::string& key) const {
    return state_->blockOfKey.contains(key);
}

bool GamesStore::take(Block block, const Progress& progress) {
    State& state = *state_;
    if (progress) {
        progress("Importing game " + block.key);
    }
    if (!block.onePass || (block.replaces && state.replacing[block.header])) {
        return false;
    }
    if (block.replaces) {
        state.replacing[block.header] = state.blocks.size();
    } else {
        state.result.newGames.push_back(block.key);
    }
    state.result.cheats += block.cheats;
    state.result.games.push_back(block.key);
    state.blockOfKey.emplace(block.key, state.blocks.size());
    const bool created = !block.replaces;
    state.blocks.push_back(std::move(block));
    if (created) {
        state.place(state.blocks.size() - 1);
    }
    return true;
}

bool GamesStore::takeMore(const std::string& key, const std::vector<Cheat>& cheats) {
    State& state = *state_;
    const std::vector<std::size_t> order = storedOf(cheats);
    if (order.empty()) {
        return true;
    }
    Block& block = state.blocks[state.blockOfKey.at(key)];
    std::optional<std::string> stored = storedIntoBlock(block.text, cheats, order);
    if (!stored) {
        return false;
    }
    block.text = std::move(*stored);
    block.cheats += order.size();
    state.result.cheats += order.size();
    return true;
}

const GamesStoreResult& GamesStore::result() const {
    return state_->result;
}

PiecedText GamesStore::storedText() {
    State& state = *state_;
    const std::string_view text = state.text;
    const std::vector<Header>& headers = state.headers;
    // The order of the blocks: the header lines of the text, and the new games where checking them out
    // in turn would have put them. Items below headers.size() are header lines, the others new games.
    std::vector<std::size_t> order(headers.size());
    std::iota(order.begin(), order.end(), 0);
    if (!state.placedBlocks.empty()) {
        order.clear();
        for (const std::uint32_t number : state.placing.inOrder()) {
            order.push_back(number < headers.size() ? number
                                                    : headers.size() + state.placedBlocks[number - headers.size()]);
        }
    }
    const std::size_t leadingEnd = headers.empty() ? withoutClosingLine(text).size() : headers.front().position;
    const std::size_t tailStart = headers.empty() ? leadingEnd : headers.back().end;
    PiecedText stored;
    stored.reserve(order.size() + 2);
    stored.append(text.substr(0, leadingEnd));
    for (const std::size_t item : order) {
        if (item >= headers.size()) {
            stored.append(stored.keep(std::move(state.blocks[item - headers.size()].text)));
        } else if (state.replacing[item]) {
            stored.append(stored.keep(std::move(state.blocks[*state.replacing[item]].text)));
        } else {
            stored.append(text.substr(headers[item].position, headers[item].end - headers[item].position));
        }
    }
    stored.append(text.substr(tailStart));
    return stored;
}

GamesStoreResult storeImportedGames(Document& document, std::vector<GameImport> imports, const Progress& progress) {
    std::vector<Game> games = gamesOf(imports);
    if (games.empty()) {
        return {};
    }
    // One step of the history, which shows the first game stored once it is made again.
    EditStep step(document, {"Import Cheat Files", {}}, {document.selectedGame(), {}});
    step.placeAfter({games.front().key, {}});
    GamesStore store(document, progress);
    if (!store.onePass()) {
        return storeOneByOne(document, games, progress);
    }
    // The blocks are independent: they are filled at once, and the cheats given back the same way.
    std::vector<std::optional<GamesStore::Block>> blocks(games.size());
    forEachInParallel(games.size(),
                      [&](std::size_t g) { blocks[g] = store.firstStore(games[g].target, games[g].cheats); });
    for (std::optional<GamesStore::Block>& block : blocks) {
        if (!store.take(std::move(*block), progress)) {
            return storeOneByOne(document, games, progress);
        }
    }
    forEachInParallel(games.size(), [&](std::size_t g) { std::vector<Cheat>().swap(games[g].cheats); });
    const std::string stored = store.storedText().joined();
    document.replaceText(0, document.text().size(), stored);
    document.dropCheckOut(document.selectedGame());
    document.markChanged();
    return store.result();
}

} // namespace kiv
