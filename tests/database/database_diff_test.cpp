/*
 * Compares two databases and holds the result against a simple model. Random lists of games are
 * written out as text for diffDatabases, while modelDiff works on the lists themselves, and both
 * results are brought into the same lines. Games pair by key and cheats by listed name, with
 * repeated names paired in their order. Two fixed cases add games in another order, a change of
 * letter case and a last line without its line end.
 */
#include "database/database_diff.h"

#include "support/crlf_text.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using kiv::test::crlfLines;

namespace kiv {
namespace {

// The differences as lines: "+ KEY", "~ KEY", "  ~ NAME", ...
std::vector<std::string> shown(const DatabaseDifferences& differences) {
    const auto mark = [](Change change) {
        return change == Change::Added ? "+ " : change == Change::Changed ? "~ " : "- ";
    };
    std::vector<std::string> lines;
    for (const GameDifference& game : differences.games) {
        lines.push_back(mark(game.change) + game.key);
        for (const CheatDifference& cheat : game.cheats) {
            lines.push_back("  " + std::string(mark(cheat.change)) + cheat.name);
        }
    }
    // The last line holds the counts of games in the order added, removed, changed, unchanged.
    // Unchanged games appear nowhere else.
    lines.push_back(std::to_string(differences.added) + " " + std::to_string(differences.removed) + " " +
                    std::to_string(differences.changed) + " " + std::to_string(differences.unchanged));
    return lines;
}

// A database as the generator makes it: its games, each with its entries, and nothing else.
struct ModelGame {
    // Without the "#SLUS-00001" that textOf puts behind every name, so two games of the same name
    // also share their key.
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries; // listed name, body lines
};

// The leading and the closing line belong to no game, so switching them on or off must not change
// the result of a comparison.
std::string textOf(const std::vector<ModelGame>& games, bool leading, bool closed) {
    std::string text = leading ? "; leading line\r\n" : "";
    for (const ModelGame& game : games) {
        text += "#" + game.name + "#SLUS-00001\r\n";
        for (const auto& [name, body] : game.entries) {
            text += "\"" + name + "\r\n" + body;
        }
    }
    return closed ? text + ".end\r\n" : text;
}

// The k-th of a name pairs with the k-th of the same name: the model of both pairings.
template <typename Item, typename NameOf>
std::vector<int> partners(const std::vector<Item>& before, const std::vector<Item>& after, NameOf nameOf) {
    std::map<std::string, int> seenBefore, seenAfter;
    std::vector<std::pair<std::string, int>> occurrence;
    for (const Item& item : before) {
        // A name not seen yet starts at 0 in the map, and the count goes up after its use, so
        // occurrences are numbered from 0.
        occurrence.push_back({nameOf(item), seenBefore[nameOf(item)]++});
    }
    std::vector<int> paired;
    for (const Item& item : after) {
        const std::pair<std::string, int> wanted{nameOf(item), seenAfter[nameOf(item)]++};
        int found = -1;
        for (std::size_t i = 0; i < occurrence.size(); ++i) {
            // Name and number together are unique in `before`, so at most one entry matches and
            // the loop can run on without changing the result.
            found = occurrence[i] == wanted ? static_cast<int>(i) : found;
        }
        paired.push_back(found);
    }
    return paired;
}

// The order of the lines is part of the result: added and changed games as they stand in `after`,
// then removed games as they stood in `before`. The cheats within a changed game follow the same
// rule.
std::vector<std::string> modelDiff(const std::vector<ModelGame>& before, const std::vector<ModelGame>& after) {
    const auto gameName = [](const ModelGame& game) { return game.name; };
    const auto entryName = [](const std::pair<std::string, std::string>& entry) { return entry.first; };
    const std::vector<int> paired = partners(before, after, gameName);
    std::vector<bool> taken(before.size(), false);
    std::vector<std::string> lines;
    int added = 0, removed = 0, changed = 0, unchanged = 0;
    for (std::size_t j = 0; j < after.size(); ++j) {
        const std::string key = after[j].name + "#SLUS-00001";
        if (paired[j] < 0) {
            lines.push_back("+ " + key);
            ++added;
            continue;
        }
        taken[paired[j]] = true;
        const ModelGame& old = before[paired[j]];
        // Compares the whole blocks as text, so cheats that only traded places make the game
        // changed. Such a game gets its "~" line with no cheat line below it.
        if (textOf({old}, false, false) == textOf({after[j]}, false, false)) {
            ++unchanged;
            continue;
        }
        ++changed;
        lines.push_back("~ " + key);
        const std::vector<int> cheats = partners(old.entries, after[j].entries, entryName);
        std::vector<bool> cheatTaken(old.entries.size(), false);
        for (std::size_t c = 0; c < after[j].entries.size(); ++c) {
            if (cheats[c] < 0) {
                lines.push_back("  + " + after[j].entries[c].first);
            } else {
                cheatTaken[cheats[c]] = true;
                // Paired entries already have the same name, so only their bodies can make them
                // differ.
                if (old.entries[cheats[c]] != after[j].entries[c]) {
                    lines.push_back("  ~ " + after[j].entries[c].first);
                }
            }
        }
        for (std::size_t c = 0; c < old.entries.size(); ++c) {
            if (!cheatTaken[c]) {
                lines.push_back("  - " + old.entries[c].first);
            }
        }
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!taken[i]) {
            lines.push_back("- " + before[i].name + "#SLUS-00001");
            ++removed;
        }
    }
    lines.push_back(std::to_string(added) + " " + std::to_string(removed) + " " + std::to_string(changed) + " " +
                    std::to_string(unchanged));
    return lines;
}

std::vector<ModelGame> randomGames(std::mt19937& random) {
    // At most five games share four names, and at most three entries share three names. Repeated
    // names and empty games therefore come up often, which puts the pairing to the test.
    std::vector<ModelGame> games(random() % 6);
    for (ModelGame& game : games) {
        game.name = std::string(1, static_cast<char>('A' + random() % 4));
        game.entries.resize(random() % 4);
        for (auto& [name, body] : game.entries) {
            name = std::string(1, static_cast<char>('p' + random() % 3));
            body = "8000000" + std::to_string(random() % 3) + " 0001\r\n";
        }
    }
    return games;
}

// Another release of the games: some changed, added, removed or moved.
std::vector<ModelGame> edited(std::vector<ModelGame> games, std::mt19937& random) {
    for (int edit = static_cast<int>(random() % 4); edit > 0; --edit) {
        // An empty list would mean a remainder by zero. Position 0 still serves the insertion
        // there, while the other cases check for an empty list themselves.
        const std::size_t at = games.empty() ? 0 : random() % games.size();
        switch (random() % 4) {
        case 0:
            // The name may be "E", which randomGames never gives, so some inserted games have no
            // partner at all.
            games.insert(
                games.begin() + static_cast<std::ptrdiff_t>(at),
                ModelGame{std::string(1, static_cast<char>('A' + random() % 5)), {{"q", "80000009 0001\r\n"}}});
            break;
        case 1:
            if (!games.empty()) {
                games.erase(games.begin() + static_cast<std::ptrdiff_t>(at));
            }
            break;
        case 2:
            if (!games.empty()) {
                games[at].entries.push_back({"r", "80000005 0002\r\n"});
                // Brings the new entry to the front and the former first one to the end, so the
                // order of the entries changes as well as their number.
                std::swap(games[at].entries.front(), games[at].entries.back());
            }
            break;
        default:
            // Moving whole games makes a difference only where games of the same name trade
            // places, since those pair by their order.
            std::shuffle(games.begin(), games.end(), random);
        }
    }
    return games;
}

TEST(DatabaseDiff, AgreesWithTheModelOnGeneratedPairs) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        const std::vector<ModelGame> before = randomGames(random);
        // Every third round compares two unrelated databases; the others compare a database with
        // an edited release of itself, where most pairs are found.
        const std::vector<ModelGame> after = round % 3 == 0 ? randomGames(random) : edited(before, random);
        // The remainders differ for the two texts, so leading and closing lines come up in one,
        // both or neither.
        const std::string a = textOf(before, round % 2 == 0, round % 4 < 2);
        const std::string b = textOf(after, round % 3 == 0, round % 5 < 3);
        ASSERT_EQ(shown(diffDatabases(a, b)), modelDiff(before, after)) << a << "----\n" << b;
    }
}

TEST(DatabaseDiff, GamesInAnotherOrderAreNoDifference) {
    // Only this text has a leading line and a closing line, and neither may count as a difference.
    const std::string a = crlfLines({"; old leading", "#Zoo#SLUS-00001", "\"Lives", "80000000 0001",
                                     "#Alpha#SLES-00002", "\"Time", "80000002 0002", ".end"});
    const std::string b =
        crlfLines({"#Alpha#SLES-00002", "\"Time", "80000002 0002", "#Zoo#SLUS-00001", "\"Lives", "80000000 0001"});
    const DatabaseDifferences differences = diffDatabases(a, b);
    EXPECT_FALSE(differences.differ());
    EXPECT_EQ(differences.unchanged, 2U);
    EXPECT_TRUE(differences.games.empty());
}

TEST(DatabaseDiff, LetterCaseAndALastLineWithoutItsLineEndCount) {
    const std::string a = crlfLines({"#Zoo#SLUS-00001", "\"Lives", "80000000 0001"}) + "\"More\r\n800000AB 0001";
    const std::string b = crlfLines({"#Zoo#SLUS-00001", "\"lives", "80000000 0001", "\"More", "800000ab 0001", ".end"});
    // "Lives" and "lives" are two names, so one cheat is added and the other removed. "More" keeps
    // its name, but its code differs in the case of "AB" and lacks the CR LF in the first text.
    // Removed cheats come last.
    EXPECT_EQ(shown(diffDatabases(a, b)),
              (std::vector<std::string>{"~ Zoo#SLUS-00001", "  + lives", "  ~ More", "  - Lives", "0 0 1 0"}));
}

} // namespace
} // namespace kiv
