#include "database/games_store.h"

#include "base/parallel_work.h"
#include "base/text.h"
#include "base/text_case.h"
#include "database/layout.h"

#include <atomic>
#include <cstdint>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace kiv {

namespace {

// Thousands of games are filled on up to this many threads.
constexpr unsigned kMostWorkers = 8;

// The header lines of the text in their order, with the games created among them: a new game goes before
// the first header line whose text after the "#", cut to the key's length and in lower case, is greater
// than the key in lower case (as checking it out places it), or behind all. That test is true exactly
// for the header texts (lower case, followed by the CR that ends them) that are greater than the key
// followed by endless 0xFF bytes, so it holds from some point on in the order of those texts: a tree
// that keeps the greatest text of each subtree finds the first header line it holds for in log time.
class HeaderOrder {
public:
    // A header line at the end of the order; `item` is what the order hands back.
    void append(std::string_view headerText, std::size_t item) { root_ = merge(root_, make(headerText, item)); }

    // A new game's header, placed as checking it out places it.
    void place(std::string_view key, std::size_t item) {
        const std::string lowered = toLower(key);
        const auto [before, from] = split(root_, lowered);
        root_ = merge(merge(before, make(key, item)), from);
    }

    // The items in order.
    std::vector<std::size_t> items() const {
        std::vector<std::size_t> items;
        items.reserve(nodes_.size());
        collect(root_, items);
        return items;
    }

private:
    static constexpr int kNone = -1;
    struct Node {
        std::string text;    // lower case, with the CR that ends the header line
        std::uint64_t front; // its first eight bytes as one number, for quick comparisons
        std::uint32_t priority;
        std::size_t item;
        int left = kNone;
        int right = kNone;
        int greatest; // the node of the subtree with the greatest text
    };

    int make(std::string_view headerText, std::size_t item) {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        std::string text = toLower(headerText);
        text.push_back('\r');
        std::uint64_t front = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            front = front << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
        }
        nodes_.push_back({std::move(text), front, seed_, item, kNone, kNone, static_cast<int>(nodes_.size())});
        return static_cast<int>(nodes_.size()) - 1;
    }

    const std::string& textOf(int node) const { return nodes_[static_cast<std::size_t>(node)].text; }
    Node& at(int node) { return nodes_[static_cast<std::size_t>(node)]; }

    bool greater(int a, int b) const {
        const Node& x = nodes_[static_cast<std::size_t>(a)];
        const Node& y = nodes_[static_cast<std::size_t>(b)];
        return x.front != y.front ? x.front > y.front : x.text > y.text;
    }

    void update(int node) {
        Node& n = at(node);
        n.greatest = node;
        for (const int child : {n.left, n.right}) {
            if (child != kNone && greater(at(child).greatest, n.greatest)) {
                n.greatest = at(child).greatest;
            }
        }
    }

    // The key goes before the header text: their first difference within the key's length has the
    // greater byte in the header text.
    static bool goesBefore(std::string_view loweredKey, std::string_view text) {
        const std::size_t length = std::min(loweredKey.size(), text.size());
        for (std::size_t i = 0; i < length; ++i) {
            if (loweredKey[i] != text[i]) {
                return static_cast<unsigned char>(loweredKey[i]) < static_cast<unsigned char>(text[i]);
            }
        }
        return false;
    }

    bool holdsSomewhere(int node, std::string_view loweredKey) const {
        return node != kNone && goesBefore(loweredKey, textOf(nodes_[static_cast<std::size_t>(node)].greatest));
    }

    // The order cut before the first header the key goes before.
    std::pair<int, int> split(int node, std::string_view loweredKey) {
        if (!holdsSomewhere(node, loweredKey)) {
            return {node, kNone};
        }
        Node& n = at(node);
        if (holdsSomewhere(n.left, loweredKey)) {
            const auto [left, right] = split(n.left, loweredKey);
            at(node).left = right;
            update(node);
            return {left, node};
        }
        if (goesBefore(loweredKey, n.text)) {
            const int left = n.left;
            n.left = kNone;
            update(node);
            return {left, node};
        }
        const auto [left, right] = split(n.right, loweredKey);
        at(node).right = left;
        update(node);
        return {node, right};
    }

    int merge(int left, int right) {
        if (left == kNone || right == kNone) {
            return left == kNone ? right : left;
        }
        if (at(left).priority > at(right).priority) {
            at(left).right = merge(at(left).right, right);
            update(left);
            return left;
        }
        at(right).left = merge(left, at(right).left);
        update(right);
        return right;
    }

    void collect(int node, std::vector<std::size_t>& items) const {
        if (node == kNone) {
            return;
        }
        const Node& n = nodes_[static_cast<std::size_t>(node)];
        collect(n.left, items);
        items.push_back(n.item);
        collect(n.right, items);
    }

    std::vector<Node> nodes_;
    int root_ = kNone;
    std::uint32_t seed_ = 2463534242u;
};

struct Game {
    ImportTarget target;
    std::string key;
    std::vector<ImportedCheat> cheats;
};

// The imports by game, in the order each game is first stored into; cheats without a description are
// never stored, and a game without any other is not created.
std::vector<Game> gamesOf(std::vector<GameImport>& imports) {
    std::vector<Game> games;
    std::unordered_map<std::string, std::size_t> byKey;
    for (GameImport& import : imports) {
        std::erase_if(import.cheats, [](const ImportedCheat& cheat) { return cheat.description.empty(); });
        if (import.cheats.empty()) {
            continue;
        }
        const auto [it, first] = byKey.try_emplace(import.target.key(), games.size());
        if (first) {
            games.push_back({import.target, import.target.key(), std::move(import.cheats)});
        } else {
            std::vector<ImportedCheat>& cheats = games[it->second].cheats;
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

std::vector<std::size_t> allOf(const std::vector<ImportedCheat>& cheats) {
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
    forEachInParallel(games.size(), workersFor(kMostWorkers), [&](std::size_t g) {
        if (std::optional<std::string> stored = storedIntoBlock(blocks[g], games[g].cheats, allOf(games[g].cheats))) {
            blocks[g] = std::move(*stored);
        } else {
            refused = true;
        }
    });
    if (refused) {
        return storeOneByOne(document, games, progress);
    }
    forEachInParallel(games.size(), workersFor(kMostWorkers),
                      [&](std::size_t g) { std::vector<ImportedCheat>().swap(games[g].cheats); });
    // The order of the blocks: the header lines of the text, and the new games where checking them out
    // in turn would have put them. Items below headers.size() are header lines, the others new games.
    std::vector<std::size_t> order(headers.size());
    std::iota(order.begin(), order.end(), 0);
    if (!created.empty()) {
        HeaderOrder placing;
        for (std::size_t h = 0; h < headers.size(); ++h) {
            const std::size_t position = headers[h].position + 1;
            placing.append(text.substr(position, findCrLf(text, position) - position), h);
        }
        for (const std::size_t g : created) {
            placing.place(games[g].key, headers.size() + g);
        }
        order = placing.items();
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
