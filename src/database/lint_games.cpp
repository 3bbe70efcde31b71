// The rules about games: duplicate-game, case-twins, id-names, id-prefix.

#include "base/first_of_equal.h"
#include "base/text.h"
#include "base/text_case.h"
#include "base/work_threads.h"
#include "database/layout.h"
#include "database/lint_private.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

namespace kiv::lint {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// For each game, the first game whose value is the same (the game itself when it is the first), found
// by the hash taken while the header was at hand.
template <typename Equal>
std::vector<std::size_t> firstOfEqual(const std::vector<Game>& games, std::uint64_t Game::*hash, Equal&& equal) {
    FirstOfEqual table(games.size());
    std::vector<std::size_t> first(games.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        first[i] = table.firstOf(games[i].*hash, i, [&](std::size_t other) { return equal(games[other], games[i]); });
    }
    return first;
}

// For each game, the earliest game whose ID (letter case ignored) is a proper prefix of its ID or has its
// ID as a proper prefix; kNone when there is none. Games without an ID have no such game.
//
// In the sorted list of the distinct IDs, the IDs that begin with an ID v stand right after v, and the
// IDs that v begins with form a chain. One walk with a stack of that chain gives every ID the earliest
// game among its prefixes (from the top of the stack) and among its extensions (handed down as the
// stack is popped), so no two IDs are compared more than once.
std::vector<std::size_t> prefixRelatives(const std::vector<std::string_view>& ids) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!ids[i].empty()) {
            order.push_back(i);
        }
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ids[a] < ids[b]; });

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
    finding.key = std::string(game.key());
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

Game gameOfHeader(std::string_view header, std::size_t start, std::string& buffer) {
    Game game;
    game.header = header;
    game.start = start;
    const GameKey split = splitHeader(header);
    if (header.find('#', 1) == npos) {
        game.ownKey = split.format();
    }
    game.lowerId = toLower(split.id);
    buffer.resize(game.key().size());
    toLowerInto(game.key(), buffer.data());
    game.keyHash = hashOfText(game.key());
    game.lowerKeyHash = hashOfText(buffer);
    game.idHash = hashOfText(game.lowerId);
    return game;
}

std::vector<LintFinding> gameFindings(const std::vector<Game>& games) {
    // The IDs side by side in one text, so that the sort of them reads a few megabytes instead of a
    // cache line per game.
    std::string idText;
    std::size_t idBytes = 0;
    for (const Game& game : games) {
        idBytes += game.lowerId.size();
    }
    idText.reserve(idBytes);
    for (const Game& game : games) {
        idText.append(game.lowerId);
    }
    std::vector<std::string_view> lowerIds;
    lowerIds.reserve(games.size());
    for (std::size_t i = 0, at = 0; i < games.size(); at += games[i++].lowerId.size()) {
        lowerIds.push_back(std::string_view(idText).substr(at, games[i].lowerId.size()));
    }
    // The rules' tables, side by side.
    std::vector<std::size_t> sameKey, sameLowerKey, sameId, prefixed;
    const std::array<std::function<void()>, 4> tables = {
        [&] {
            sameKey =
                firstOfEqual(games, &Game::keyHash, [](const Game& a, const Game& b) { return a.key() == b.key(); });
        },
        [&] {
            sameLowerKey = firstOfEqual(games, &Game::lowerKeyHash,
                                        [](const Game& a, const Game& b) { return equalsNoCase(a.key(), b.key()); });
        },
        [&] {
            sameId =
                firstOfEqual(games, &Game::idHash, [](const Game& a, const Game& b) { return a.lowerId == b.lowerId; });
        },
        [&] { prefixed = prefixRelatives(lowerIds); },
    };
    runInParallel(tables.size(), [&](std::size_t i) { tables[i](); });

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
                                            "differs only in letter case from " + named(twin.key(), twin.line),
                                            twin.line));
        }
        // A game whose key (letter case ignored) came before shares its ID with what that game shares it.
        if (sameLowerKey[i] == i && !lowerIds[i].empty() && sameId[i] != i) {
            const Game& other = games[sameId[i]];
            findings.push_back(findingAbout(game, i, LintRule::IdNames,
                                            "same ID as " + named(other.key(), other.line) + " under another name",
                                            other.line));
        }
        if (prefixed[i] != kNone && prefixed[i] < i) {
            const Game& other = games[prefixed[i]];
            const bool extends = lowerIds[prefixed[i]].size() < lowerIds[i].size();
            const std::string otherId = "the ID of " + named(other.key(), other.line);
            findings.push_back(
                findingAbout(game, i, LintRule::IdPrefix,
                             extends ? otherId + " with a suffix" : otherId + " is this ID with a suffix", other.line));
        }
    }
    return findings;
}

} // namespace kiv::lint
