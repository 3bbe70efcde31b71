// Merging another program's changes game by game: on generated base texts with changes on both sides,
// the merge equals the base with each side's changes made, and a game both sides changed differently is
// a conflict that keeps both versions; neither side's game is ever lost.

#include "database/three_way_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace kiv {
namespace {

std::string block(const std::string& key, const std::string& version) {
    return "#" + key + "\r\n\"" + version + "\r\n80000000 0001\r\n";
}

// A database as the test builds it: leading lines, games by key, the tail.
struct Model {
    std::string lead;
    std::vector<std::pair<std::string, std::string>> games; // key, block
    std::string tail = ".end\r\n";

    std::string text() const {
        std::string text = lead;
        for (const auto& game : games) {
            text += game.second;
        }
        return text + tail;
    }
};

// What one side did to a base game: kept it, changed it (to a version) or deleted it.
struct Edit {
    enum Kind { Keep, Change, Delete } kind = Keep;
    std::string version;
    bool operator==(const Edit&) const = default;
};

struct Side {
    std::vector<Edit> edits;                                                       // one per base game
    std::map<std::size_t, std::vector<std::pair<std::string, std::string>>> added; // after base game i - 1
    std::optional<std::string> lead;
    std::optional<std::string> tail;
};

Model apply(const Model& base, const Side& side) {
    Model result;
    result.lead = side.lead.value_or(base.lead);
    result.tail = side.tail.value_or(base.tail);
    for (std::size_t i = 0; i <= base.games.size(); ++i) {
        if (const auto added = side.added.find(i); added != side.added.end()) {
            result.games.insert(result.games.end(), added->second.begin(), added->second.end());
        }
        if (i == base.games.size()) {
            break;
        }
        const Edit& edit = side.edits[i];
        if (edit.kind == Edit::Keep) {
            result.games.push_back(base.games[i]);
        } else if (edit.kind == Edit::Change) {
            result.games.push_back({base.games[i].first, block(base.games[i].first, edit.version)});
        }
    }
    return result;
}

Side randomSide(std::mt19937& random, const Model& base, const std::string& who, int& serial,
                const std::vector<std::string>& sharedNames) {
    Side side;
    std::set<std::string> addedKeys;
    const auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (std::size_t i = 0; i < base.games.size(); ++i) {
        switch (roll(6)) {
        case 0:
            side.edits.push_back({Edit::Change, who + std::to_string(serial++)});
            break;
        case 1:
            side.edits.push_back({Edit::Change, "same change"}); // the other side may make it too
            break;
        case 2:
            side.edits.push_back({Edit::Delete, {}});
            break;
        default:
            side.edits.push_back({});
        }
    }
    for (int n = roll(3); n > 0; --n) {
        // A game new to the base: its own, or one the other side may add too, alike or not.
        const bool shared = roll(3) == 0;
        const std::string key = shared ? sharedNames[static_cast<std::size_t>(roll(2))]
                                       : who + " game " + std::to_string(serial++) + "#SLUS-00001";
        const std::string version = shared && roll(2) == 0 ? "shared" : who + std::to_string(serial++);
        if (addedKeys.insert(key).second) {
            side.added[static_cast<std::size_t>(roll(static_cast<int>(base.games.size()) + 1))].push_back(
                {key, block(key, version)});
        }
    }
    if (roll(5) == 0) {
        side.lead = "; " + who + " lead\r\n";
    }
    if (roll(8) == 0) {
        side.tail = roll(2) == 0 ? std::string() : ".END\r\n";
    }
    return side;
}

// The keys of a model's games with their blocks, counted.
std::multiset<std::string> blocksOf(const std::vector<std::pair<std::string, std::string>>& games) {
    std::multiset<std::string> blocks;
    for (const auto& game : games) {
        blocks.insert(game.second);
    }
    return blocks;
}

// The games of a merged text, in order: each header line with the cheat lines under it.
std::vector<std::string> gamesIn(const std::string& text) {
    std::vector<std::string> games;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            break;
        }
        if (text[pos] == '#') {
            games.emplace_back();
        }
        if (!games.empty() && (text[pos] == '#' || text[pos] == '"' || text[pos] == '8')) {
            games.back() += text.substr(pos, end + 2 - pos);
        }
        pos = end + 2;
    }
    return games;
}

// True when the blocks of `result` that `side` holds come in the side's order.
bool keepsOrderOf(const std::vector<std::string>& result, const Model& side) {
    std::vector<std::string> own;
    for (const auto& game : side.games) {
        own.push_back(game.second);
    }
    std::size_t next = 0;
    for (const std::string& game : result) {
        const auto at = std::find(own.begin(), own.end(), game);
        if (at == own.end()) {
            continue;
        }
        if (static_cast<std::size_t>(at - own.begin()) < next) {
            return false;
        }
        next = static_cast<std::size_t>(at - own.begin()) + 1;
    }
    return true;
}

TEST(ThreeWayMerge, EqualsEachSidesChangesMadeOnTheBaseAndKeepsBothSidesOfAConflict) {
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        Model base;
        if (random() % 3 == 0) {
            base.lead = "; base lead\r\n";
        }
        const int games = static_cast<int>(random() % 9);
        for (int g = 0; g < games; ++g) {
            const std::string key = "Game " + std::to_string(g) + "#SLUS-0000" + std::to_string(g % 10);
            base.games.push_back({key, block(key, "base")});
        }
        int serial = 0;
        const std::vector<std::string> sharedNames = {"Shared A#SLES-00001", "Shared B#SLES-00002"};
        const Side ours = randomSide(random, base, "ours", serial, sharedNames);
        const Side theirs = randomSide(random, base, "theirs", serial, sharedNames);
        const Model ourModel = apply(base, ours);
        const Model theirModel = apply(base, theirs);

        // The merge each side's changes give: per base game, the side that changed it; a conflict where
        // both changed it differently. Games new to both are merged by key the same way.
        std::vector<std::pair<std::string, std::string>> withOurs, withTheirs;
        std::set<std::string> conflictKeys;
        for (std::size_t i = 0; i < base.games.size(); ++i) {
            const Edit& o = ours.edits[i];
            const Edit& t = theirs.edits[i];
            const auto version = [&](const Edit& e) -> std::optional<std::string> {
                if (e.kind == Edit::Delete) {
                    return std::nullopt;
                }
                return e.kind == Edit::Keep ? base.games[i].second : block(base.games[i].first, e.version);
            };
            const Edit& taken = o.kind == Edit::Keep ? t : o;
            const bool conflict = o.kind != Edit::Keep && t.kind != Edit::Keep && !(o == t);
            if (conflict) {
                conflictKeys.insert(base.games[i].first);
            }
            if (const auto v = version(conflict ? o : taken)) {
                withOurs.push_back({base.games[i].first, *v});
            }
            if (const auto v = version(conflict ? t : taken)) {
                withTheirs.push_back({base.games[i].first, *v});
            }
        }
        std::map<std::string, std::string> ourNew, theirNew;
        for (const auto& [at, added] : ours.added) {
            for (const auto& game : added) {
                ourNew.insert(game);
            }
        }
        for (const auto& [at, added] : theirs.added) {
            for (const auto& game : added) {
                theirNew.insert(game);
            }
        }
        for (const auto& [key, b] : ourNew) {
            const auto other = theirNew.find(key);
            withOurs.push_back({key, b});
            withTheirs.push_back({key, other == theirNew.end() ? b : other->second});
            if (other != theirNew.end() && other->second != b) {
                conflictKeys.insert(key);
            }
        }
        for (const auto& [key, b] : theirNew) {
            if (!ourNew.count(key)) {
                withOurs.push_back({key, b});
                withTheirs.push_back({key, b});
            }
        }

        const std::string baseText = base.text();
        const std::string ourText = ourModel.text();
        const std::string theirText = theirModel.text();
        const ThreeWayMerge merge(TextDigest::of(baseText), theirText, ourText);
        std::set<std::string> reported;
        for (const MergeConflict& conflict : merge.conflicts()) {
            if (conflict.key.empty()) {
                continue; // the leading lines or the tail
            }
            reported.insert(conflict.key);
            const auto find = [&](const Model& m) {
                const auto at = std::find_if(m.games.begin(), m.games.end(),
                                             [&](const auto& g) { return g.first == conflict.key; });
                return at == m.games.end() ? std::string() : at->second;
            };
            EXPECT_EQ(conflict.ours, find(ourModel));
            EXPECT_EQ(conflict.theirs, find(theirModel));
        }
        EXPECT_EQ(reported, conflictKeys);

        const std::vector<bool> allTheirs(merge.conflicts().size(), true);
        const std::vector<std::string> keptOurs = gamesIn(merge.text().joined());
        const std::vector<std::string> tookTheirs = gamesIn(merge.text(allTheirs).joined());
        EXPECT_EQ(std::multiset<std::string>(keptOurs.begin(), keptOurs.end()), blocksOf(withOurs));
        EXPECT_EQ(std::multiset<std::string>(tookTheirs.begin(), tookTheirs.end()), blocksOf(withTheirs));
        EXPECT_TRUE(keepsOrderOf(keptOurs, ourModel));
        // A game both added stands where ours has it.
        Model theirOwnPlaces = theirModel;
        std::erase_if(theirOwnPlaces.games, [&](const auto& game) { return ourNew.count(game.first) > 0; });
        EXPECT_TRUE(keepsOrderOf(tookTheirs, theirOwnPlaces));

        // One side alone: its text exactly, and nothing to choose.
        const ThreeWayMerge onlyOurs(TextDigest::of(baseText), baseText, ourText);
        EXPECT_EQ(onlyOurs.text().joined(), ourText);
        EXPECT_TRUE(onlyOurs.conflicts().empty());
        const ThreeWayMerge onlyTheirs(TextDigest::of(baseText), theirText, baseText);
        EXPECT_EQ(onlyTheirs.text().joined(), theirText);
        EXPECT_TRUE(onlyTheirs.conflicts().empty());
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST(ThreeWayMerge, LeadingLinesAndTailAreMergedAsUnitsOfTheirOwn) {
    const std::string base = "; old\r\n" + block("A#SLUS-00001", "a") + ".end\r\n";
    const std::string theirs = "; new\r\n" + block("A#SLUS-00001", "a") + ".end\r\n";
    const std::string ours = "; old\r\n" + block("A#SLUS-00001", "mine") + "last line";
    const ThreeWayMerge merge(TextDigest::of(base), theirs, ours);
    EXPECT_TRUE(merge.conflicts().empty());
    EXPECT_EQ(merge.text().joined(), "; new\r\n" + block("A#SLUS-00001", "mine") + "last line");
    EXPECT_EQ(merge.takenFromTheirs(), 1u);

    const std::string leadChanged = "; ours\r\n" + block("A#SLUS-00001", "a") + ".end\r\n";
    const ThreeWayMerge both(TextDigest::of(base), theirs, leadChanged);
    ASSERT_EQ(both.conflicts().size(), 1u);
    EXPECT_EQ(both.conflicts()[0].key, "");
    EXPECT_EQ(both.conflicts()[0].ours, "; ours\r\n");
    EXPECT_EQ(both.conflicts()[0].theirs, "; new\r\n");
}

TEST(ThreeWayMerge, ALastLineWithoutCrLfStaysWithItsGame) {
    // The last line of a text that another program left without its CR LF (and without the closing
    // line) is a line of that text's last game: a game the other side put behind it must not take it.
    const std::string a = block("A#SLUS-00001", "a");
    const std::string b = block("B#SLUS-00002", "b");
    const std::string c = block("C#SLUS-00003", "c");
    const auto open = [](const std::string& text) { return text.substr(0, text.size() - 2); };
    struct Case {
        const char* what;
        std::string base, theirs, ours, merged;
    };
    const Case cases[] = {
        {"theirs lost the closing line", a + ".end\r\n", open(a), a + b + ".end\r\n", a + b},
        {"theirs added a game, ours too", a + ".end\r\n", a + open(c), a + b + ".end\r\n", a + c + b},
        {"ours lacks the closing line", open(a), open(a) + "\r\n" + c + ".end\r\n", open(a) + "\r\n" + b,
         a + c + b + ".end\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const ThreeWayMerge merge(TextDigest::of(test.base), test.theirs, test.ours);
        EXPECT_TRUE(merge.conflicts().empty());
        EXPECT_EQ(merge.text().joined(), test.merged);
    }
}

TEST(ThreeWayMerge, RepeatedGamesPairInOrder) {
    // The second copy changed here, another game there: both changes, nothing to choose.
    const std::string a1 = block("Twice#SLUS-00002", "first");
    const std::string a2 = block("Twice#SLUS-00002", "second");
    const std::string b = block("Other#SLUS-00003", "b");
    const std::string base = a1 + b + a2 + ".end\r\n";
    const std::string ours = a1 + b + block("Twice#SLUS-00002", "second, mine") + ".end\r\n";
    const std::string theirs = a1 + block("Other#SLUS-00003", "theirs") + a2 + ".end\r\n";
    const ThreeWayMerge merge(TextDigest::of(base), theirs, ours);
    EXPECT_TRUE(merge.conflicts().empty());
    EXPECT_EQ(merge.text().joined(),
              a1 + block("Other#SLUS-00003", "theirs") + block("Twice#SLUS-00002", "second, mine") + ".end\r\n");
}

TEST(ThreeWayMerge, TheirChangeLandsWhereOursMovedTheGame) {
    // Sorted here, one game changed and one added there.
    const std::string a = block("Alpha#SLUS-00001", "a");
    const std::string b = block("Beta#SLUS-00002", "b");
    const std::string base = b + a + ".end\r\n";
    const std::string ours = a + b + ".end\r\n";
    const std::string theirs = block("Beta#SLUS-00002", "b2") + block("Gamma#SLUS-00003", "c") + a + ".end\r\n";
    const ThreeWayMerge merge(TextDigest::of(base), theirs, ours);
    EXPECT_TRUE(merge.conflicts().empty());
    EXPECT_EQ(merge.takenFromTheirs(), 2u);
    EXPECT_EQ(merge.text().joined(), a + block("Beta#SLUS-00002", "b2") + block("Gamma#SLUS-00003", "c") + ".end\r\n");
}

} // namespace
} // namespace kiv
