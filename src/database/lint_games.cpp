// The rules about games: duplicate-game, case-twins, id-names, id-prefix.

#include "base/text_case.h"
#include "database/layout.h"
#include "database/lint_private.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace kiv::lint {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// For each game, the first game whose value is the same (the game itself when it is the first).
template <typename Value>
std::vector<std::size_t> firstOfEqual(const std::vector<Game>& games, const std::vector<Value>& values) {
    std::unordered_map<std::string_view, std::size_t> first;
    first.reserve(games.size());
    std::vector<std::size_t> result(games.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        result[i] = first.try_emplace(values[i], i).first->second;
    }
    return result;
}

// For each game, the earliest game whose ID (letter case ignored) is a proper prefix of its ID or has its
// ID as a proper prefix; kNone when there is none. Games without an ID have no such game.
//
// In the sorted list of the distinct IDs, the IDs that begin with an ID v stand right after v, and the
// IDs that v begins with form a chain. One walk with a stack of that chain gives every ID the earliest
// game among its prefixes (from the top of the stack) and among its extensions (handed down as the
// stack is popped), so no two IDs are compared more than once.
std::vector<std::size_t> prefixRelatives(const std::vector<std::string>& ids) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!ids[i].empty()) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ids[a] < ids[b]; });

    struct Distinct {
        std::string_view id;
        std::size_t firstGame = kNone;     // the earliest game with this ID
        std::size_t prefixGame = kNone;    // the earliest game whose ID is a proper prefix of this one
        std::size_t extensionGame = kNone; // the earliest game whose ID begins with this one
    };
    std::vector<Distinct> distinct;
    std::vector<std::size_t> distinctOf(ids.size(), kNone);
    for (const std::size_t game : order) {
        if (distinct.empty() || distinct.back().id != ids[game]) {
            distinct.push_back({ids[game], game});
        }
        distinct.back().firstGame = std::min(distinct.back().firstGame, game);
        distinctOf[game] = distinct.size() - 1;
    }

    const auto earliest = [](std::size_t a, std::size_t b) { return std::min(a, b); }; // kNone is the largest
    std::vector<std::size_t> chain; // indexes into `distinct`, each a proper prefix of the next
    const auto pop = [&] {
        const Distinct& top = distinct[chain.back()];
        const std::size_t seen = earliest(top.firstGame, top.extensionGame);
        chain.pop_back();
        if (!chain.empty()) {
            Distinct& parent = distinct[chain.back()];
            parent.extensionGame = earliest(parent.extensionGame, seen);
        }
    };
    for (std::size_t d = 0; d < distinct.size(); ++d) {
        while (!chain.empty() && !distinct[d].id.starts_with(distinct[chain.back()].id)) {
            pop();
        }
        if (!chain.empty()) {
            const Distinct& parent = distinct[chain.back()];
            distinct[d].prefixGame = earliest(parent.firstGame, parent.prefixGame);
        }
        chain.push_back(d);
    }
    while (!chain.empty()) {
        pop();
    }

    std::vector<std::size_t> relative(ids.size(), kNone);
    for (std::size_t game = 0; game < ids.size(); ++game) {
        if (distinctOf[game] != kNone) {
            const Distinct& d = distinct[distinctOf[game]];
            relative[game] = earliest(d.prefixGame, d.extensionGame);
        }
    }
    return relative;
}

// About `game`, naming the game at line `other` in the detail.
LintFinding findingAbout(const Game& game, std::size_t row, LintRule rule, std::string detail, std::size_t other) {
    LintFinding finding;
    finding.rule = rule;
    finding.key = game.key;
    finding.detail = std::move(detail);
    finding.lines = {other};
    finding.gameRow = row;
    finding.gameStart = game.start;
    return finding;
}

} // namespace

std::string named(std::string_view name, std::size_t line) {
    return std::string(name) + " (line " + std::to_string(line) + ")";
}

std::vector<LintFinding> gameFindings(const std::vector<Game>& games) {
    std::vector<std::string_view> keys;
    std::vector<std::string> lowerKeys, lowerIds;
    keys.reserve(games.size());
    lowerKeys.reserve(games.size());
    lowerIds.reserve(games.size());
    for (const Game& game : games) {
        keys.push_back(game.key);
        lowerKeys.push_back(toLower(game.key));
        lowerIds.push_back(toLower(splitHeader(game.header).id));
    }
    const std::vector<std::size_t> sameKey = firstOfEqual(games, keys);
    const std::vector<std::size_t> sameLowerKey = firstOfEqual(games, lowerKeys);
    const std::vector<std::size_t> sameId = firstOfEqual(games, lowerIds);
    const std::vector<std::size_t> prefixed = prefixRelatives(lowerIds);

    std::vector<LintFinding> findings;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Game& game = games[i];
        if (sameKey[i] != i) {
            findings.push_back(findingAbout(game, i, LintRule::DuplicateGame,
                                            "same key as line " + std::to_string(games[sameKey[i]].line) +
                                                ": this block cannot be opened by its key",
                                            games[sameKey[i]].line));
        } else if (sameLowerKey[i] != i) {
            // A repeated key's twins are reported at the first game of that key already.
            const Game& twin = games[sameLowerKey[i]];
            findings.push_back(findingAbout(game, i, LintRule::CaseTwins,
                                            "differs only in letter case from " + named(twin.key, twin.line),
                                            twin.line));
        }
        // A game whose key (letter case ignored) came before shares its ID with what that game shares it.
        if (sameLowerKey[i] == i && !lowerIds[i].empty() && sameId[i] != i) {
            const Game& other = games[sameId[i]];
            findings.push_back(findingAbout(game, i, LintRule::IdNames,
                                            "same ID as " + named(other.key, other.line) + " under another name",
                                            other.line));
        }
        if (prefixed[i] != kNone && prefixed[i] < i) {
            const Game& other = games[prefixed[i]];
            const bool extends = lowerIds[prefixed[i]].size() < lowerIds[i].size();
            const std::string otherId = "the ID of " + named(other.key, other.line);
            findings.push_back(
                findingAbout(game, i, LintRule::IdPrefix,
                             extends ? otherId + " with a suffix" : otherId + " is this ID with a suffix", other.line));
        }
    }
    return findings;
}

} // namespace kiv::lint
