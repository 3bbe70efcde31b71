#include "base/text_case.h"
#include "database/document.h"
#include "database/layout.h"
#include "database/merge_private.h"
#include "edit_game.h"
#include "random_database.h"
#include "support/shaped_database.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>

namespace kiv {
namespace {

struct LiteralMerge {
    std::optional<std::string> text; // nothing when the merge changes nothing
    std::vector<std::string> plan;   // "add KEY" and "replace KEY", in the merged text's order
    std::size_t unchanged = 0;
};

// The merge done the slow way: each block of the merged text looks up the k-th line of the open text
// equal to its header line (k counting that header's repeats in the merged text) and replaces the
// block there unless the two differ only in letter case; the others go behind the last game.
LiteralMerge literalMerge(std::string open, std::string merged) {
    std::string closing;
    if (isClosed(open)) {
        closing = open.substr(open.size() - 6);
        open.resize(open.size() - 6);
    }
    endLastLine(open);
    if (isClosed(merged)) {
        merged.resize(merged.size() - 6);
    }
    std::vector<std::string> blocks;
    for (std::size_t pos = 0; pos < merged.size();) {
        std::size_t lineEnd = merged.find("\r\n", pos);
        if (merged[pos] == '#' && lineEnd == npos) {
            break;
        }
        if (merged[pos] == '#') {
            blocks.emplace_back();
        }
        lineEnd = lineEnd == npos ? merged.size() : lineEnd + 2;
        if (!blocks.empty()) {
            blocks.back() += merged.substr(pos, lineEnd - pos);
        }
        pos = lineEnd;
    }
    LiteralMerge result;
    std::map<std::string, std::size_t> repeats;
    std::string added;
    for (std::string block : blocks) {
        endLastLine(block);
        const std::string header = block.substr(0, block.find("\r\n") + 2);
        const std::string key = gameKey(header.substr(0, header.size() - 2));
        std::size_t k = repeats[header]++;
        std::size_t at = open.find(header);
        for (; at != npos; at = open.find(header, at + 1)) {
            if ((at == 0 || open.compare(at - 2, 2, "\r\n") == 0) && k-- == 0) {
                break;
            }
        }
        if (at == npos) {
            added += block;
            result.plan.push_back("add " + key);
            continue;
        }
        const std::size_t next = open.find("\r\n#", at + header.size() - 2);
        const std::size_t end = next == npos ? open.size() : next + 2;
        if (equalsNoCase(open.substr(at, end - at), block)) {
            ++result.unchanged;
        } else {
            open.replace(at, end - at, block);
            result.plan.push_back("replace " + key);
        }
    }
    if (!result.plan.empty()) {
        result.text = open + added + closing;
    }
    return result;
}

std::vector<std::string> planLines(const MergePlan& plan) {
    std::vector<std::string> lines;
    for (const MergeChange& change : plan.changes()) {
        lines.push_back((change.adds() ? "add " : "replace ") + change.key());
    }
    return lines;
}

// The merged text holding only the chosen games of the plan, and the games the plan leaves unchanged.
// A replacing game left out whose header line comes again further down stands as the block it would
// replace, which changes nothing: the repeat must still pair with the game the plan paired it with.
std::string mergedWithOnly(std::string_view merged, const MergePlan& plan, const std::vector<bool>& chosen) {
    std::string copy;
    std::size_t kept = 0;
    for (std::size_t c = 0; c < plan.changes().size(); ++c) {
        const MergeChange& change = plan.changes()[c];
        const auto start = static_cast<std::size_t>(change.block.data() - merged.data());
        copy.append(merged.substr(kept, start - kept));
        kept = start + change.block.size();
        const std::string_view header = change.block.substr(0, change.block.find("\r\n") + 2);
        if (chosen[c]) {
            copy.append(change.block);
        } else if (!change.adds() && merged.substr(kept).find("\r\n" + std::string(header)) != npos) {
            copy.append(change.replaced);
            endLastLine(copy);
        }
    }
    return copy.append(merged.substr(kept));
}

TEST(Merge, ReplacesDifferingGamesAndAddsNewOnesBehindTheLastGame) {
    struct Case {
        std::string open, merged, expected;
    };
    const Case cases[] = {
        // Different cheats: the merged file's block wins; a new game goes before the closing line.
        {"#B#1\r\n\"old\r\n#A#2\r\n\"a\r\n.END\r\n", "lead\r\n#A#2\r\n\"new\r\n#C#3\r\n\"c\r\n.end\r\n",
         "#B#1\r\n\"old\r\n#A#2\r\n\"new\r\n#C#3\r\n\"c\r\n.END\r\n"},
        // Name and ID in another letter case, and an ID that is the beginning of another, do not match.
        {"#Demo#SLUS-00000\r\n\"a\r\n.end\r\n", "#demo#SLUS-00000\r\n\"a\r\n#Demo#SLUS-0000\r\n",
         "#Demo#SLUS-00000\r\n\"a\r\n#demo#SLUS-00000\r\n\"a\r\n#Demo#SLUS-0000\r\n.end\r\n"},
        // A header line that only stands inside a cheat line is no game.
        {"#A#\r\n\"see #B#\r\n", "#B#\r\n\"b\r\n", "#A#\r\n\"see #B#\r\n#B#\r\n\"b\r\n"},
        // Repeated headers pair in order; one beyond the open text's count is new.
        {"#X#\r\n\"1\r\n#X#\r\n\"2\r\n", "#X#\r\n\"one\r\n#X#\r\n\"2\r\n#X#\r\n\"three\r\n",
         "#X#\r\n\"one\r\n#X#\r\n\"2\r\n#X#\r\n\"three\r\n"},
        {"#A#\r\n", "#N#\r\n\"n\r\n#N#\r\n\"n\r\n", "#A#\r\n#N#\r\n\"n\r\n#N#\r\n\"n\r\n"},
        // An open text without closing line gets the new games after a line end, and stays open; a
        // merged block without CR LF gets one; a last header line without CR LF is not merged.
        {"#A#\r\n\"a", "#B#\r\n\"b\r\n#C#\r\n\"c", "#A#\r\n\"a\r\n#B#\r\n\"b\r\n#C#\r\n\"c\r\n"},
        {"#A#\r\n.end\r\n", "#B#\r\n\"b\r\n#C#", "#A#\r\n#B#\r\n\"b\r\n.end\r\n"},
        // A last game of the open text that differs is replaced before the closing line.
        {"#A#\r\n\"a\r\n.end\r\n", "#A#\r\n\"b\r\n", "#A#\r\n\"b\r\n.end\r\n"},
        {"", "#A#\r\n", "#A#\r\n"},
    };
    for (const Case& c : cases) {
        Document document;
        document.loadText(c.open);
        EXPECT_TRUE(document.mergeDatabase(c.merged)) << c.merged;
        EXPECT_EQ(document.text(), c.expected) << c.merged;
        EXPECT_TRUE(document.modified());
        EXPECT_EQ(literalMerge(c.open, c.merged).text, c.expected) << c.merged;
    }
}

TEST(Merge, ChangesNothingWhenNothingDiffersButLetterCase) {
    const std::pair<std::string, std::string> cases[] = {
        {"#A#\r\n\"Infinite\r\n#A#\r\n\"twice\r\n.end\r\n", "#A#\r\n\"INFINITE\r\n#A#\r\n\"twice\r\n.END\r\n"},
        {"#A#\r\n\"a", "#A#\r\n\"a"},
        {"#A#\r\n", "no games\r\n"},
        {"#A#\r\n", ""},
        {"#A#\r\n", "#B#"},
    };
    for (const auto& [open, merged] : cases) {
        Document document;
        document.loadText(open);
        EXPECT_FALSE(document.mergeDatabase(merged)) << merged;
        EXPECT_EQ(document.text(), open);
        EXPECT_FALSE(document.modified());
    }
}

TEST(Merge, ChecksTheEditedGameInFirstAndReportsEachMergedGame) {
    Document document;
    document.loadText("#A#\r\n\"a\r\n.end\r\n");
    test::editGame(document, "A#", "\"edited");
    std::vector<std::string> progress;
    document.mergeDatabase("#B#1\r\n", [&](const std::string& t) { progress.push_back(t); });
    EXPECT_EQ(document.text(), "#A#\r\n\"a\r\n\"edited\r\n#B#1\r\n.end\r\n");
    EXPECT_TRUE(document.gameCopy().empty());
    EXPECT_EQ(progress, (std::vector<std::string>{"Updating game A#", "Merging B#1"}));
}

TEST(Merge, MatchesTheLiteralMergeOnRandomDatabases) {
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        std::string open = test::randomDatabase(seed);
        std::string merged = test::randomDatabase(seed + 100000);
        completeClosingLine(open);
        completeClosingLine(merged);
        const LiteralMerge expected = literalMerge(open, merged);

        // The plan says what the merge does, also when its work is cut into parts anywhere.
        const MergePlan plan = planMergeInParts(open, merged, 1 + seed % 5);
        ASSERT_EQ(planLines(plan), expected.plan) << "seed " << seed;
        ASSERT_EQ(plan.unchanged(), expected.unchanged) << "seed " << seed;
        ASSERT_EQ(plan.additions() + plan.replacements(), expected.plan.size()) << "seed " << seed;

        Document document;
        document.loadText(open);
        ASSERT_EQ(document.mergeDatabase(merged), expected.text.has_value()) << "seed " << seed;
        ASSERT_EQ(document.text(), expected.text.value_or(open)) << "seed " << seed;

        // Merging a database into itself changes nothing.
        ASSERT_FALSE(document.mergeDatabase(document.text())) << "seed " << seed;
    }
}

TEST(Merge, APlanWithSomeGamesChosenMergesACopyOfTheMergedTextWithOnlyThose) {
    std::mt19937 random(7);
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        std::string open = test::randomDatabase(seed);
        std::string merged = test::randomDatabase(seed + 200000);
        completeClosingLine(open);
        completeClosingLine(merged);
        // Closed, so that leaving out the last games cannot make a ".end" line of the game before them the
        // copy's closing line.
        if (!isClosed(merged) && endsWithCrLf(merged)) {
            merged += kClosingLine;
        }
        const MergePlan plan = planMerge(open, merged);
        std::vector<bool> chosen(plan.changes().size());
        for (std::size_t c = 0; c < chosen.size(); ++c) {
            chosen[c] = random() % 2 == 0;
        }
        const std::optional<PiecedText> applied = applyMerge(plan, chosen);
        const LiteralMerge expected = literalMerge(open, mergedWithOnly(merged, plan, chosen));
        ASSERT_EQ(applied.has_value(), expected.text.has_value()) << "seed " << seed;
        if (applied) {
            ASSERT_EQ(applied->joined(), *expected.text) << "seed " << seed;
        }
    }
}

TEST(Merge, APlanShowsBothBlocksOfEachReplacedGameAndChangesNothingUntilApplied) {
    const std::string open = "; lead\r\n#A#1\r\n\"old\r\n#B#2\r\n\"b\r\n#C#3\r\n\"c\r\n.end\r\n";
    const std::string merged = "#C#3\r\n\"C\r\n#N#9\r\n\"n\r\n#A#1\r\n\"new\r\n.end\r\n";
    Document document;
    document.loadText(open);
    const MergePlan plan = document.mergePlan(merged);
    ASSERT_EQ(plan.changes().size(), 2U);
    EXPECT_EQ(plan.changes()[0].key(), "N#9");
    EXPECT_TRUE(plan.changes()[0].adds());
    EXPECT_EQ(plan.changes()[0].block, "#N#9\r\n\"n\r\n");
    EXPECT_EQ(plan.changes()[1].key(), "A#1");
    EXPECT_EQ(plan.changes()[1].block, "#A#1\r\n\"new\r\n");
    EXPECT_EQ(plan.changes()[1].replaced, "#A#1\r\n\"old\r\n");
    EXPECT_EQ(plan.changes()[1].replacedGame, 0U);
    EXPECT_EQ(plan.unchanged(), 1U);
    EXPECT_EQ(document.text(), open);
    EXPECT_FALSE(document.modified());

    EXPECT_FALSE(document.mergeDatabase(plan, {false, false}));
    EXPECT_FALSE(document.modified());
    EXPECT_TRUE(document.mergeDatabase(plan, {false, true}));
    EXPECT_EQ(document.text(), "; lead\r\n#A#1\r\n\"new\r\n#B#2\r\n\"b\r\n#C#3\r\n\"c\r\n.end\r\n");
    EXPECT_TRUE(document.modified());
    // One step of the history.
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.text(), open);
    EXPECT_FALSE(document.undo());
}

TEST(Merge, TakesOverEveryDifferingGameOfRealShape) {
    Document document;
    const std::string open = test::shapedDatabase();
    const std::string extended = test::withCommentsAdded(open);
    document.loadText(open);
    // The same games with comment lines added: every game is replaced in place.
    EXPECT_TRUE(document.mergeDatabase(extended));
    EXPECT_EQ(document.text(), extended);
    EXPECT_FALSE(document.mergeDatabase(extended));
}

} // namespace
} // namespace kiv
