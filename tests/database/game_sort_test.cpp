#include "database/document.h"
#include "database/game_sort_private.h"
#include "database/layout.h"
#include "edit_game.h"
#include "literal_sort.h"
#include "random_database.h"
#include "support/shaped_database.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

namespace kiv {
namespace {

TEST(GameSort, OrdersBlocksByTheInsertionOfTheirLowerCaseKeys) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"#Zoo#SLUS-00000\r\n\"z\r\n#apple#SLES-00000\r\n\"a\r\n#Banana#SLPS-00000\r\n.end\r\n",
         "#apple#SLES-00000\r\n\"a\r\n#Banana#SLPS-00000\r\n#Zoo#SLUS-00000\r\n\"z\r\n.end\r\n"},
        // The "#" of the key sorts behind a blank and in front of "-".
        {"#Doom#\r\n#Doom-X#\r\n#Doom 2#\r\n", "#Doom 2#\r\n#Doom#\r\n#Doom-X#\r\n.end\r\n"},
        // Equal keys keep their order, and so does a key that is the beginning of one placed before.
        {"#B#1\r\n\"first\r\n#A#\r\n#b#1\r\n\"second\r\n", "#A#\r\n#B#1\r\n\"first\r\n#b#1\r\n\"second\r\n.end\r\n"},
        {"#Doom#SLUS-00000\r\n#Doom#\r\n", "#Doom#SLUS-00000\r\n#Doom#\r\n.end\r\n"},
        {"#Doom#\r\n#Doom#SLUS-00000\r\n", "#Doom#\r\n#Doom#SLUS-00000\r\n.end\r\n"},
        // A header without its second "#" sorts by the key name + "#".
        {"#Doom-X#\r\n#Doom\r\n", "#Doom\r\n#Doom-X#\r\n.end\r\n"},
        // Leading lines stay on top; a short closed text keeps one closing line at its end.
        {"; lead\r\n\r\n#B#\r\n#A#\r\n.END\r\n", "; lead\r\n\r\n#A#\r\n#B#\r\n.end\r\n"},
        // A ".end" comment inside a block stays in the block.
        {"#B#\r\n.end\r\n#A#\r\n.end\r\n", "#A#\r\n#B#\r\n.end\r\n.end\r\n"},
        // A last line without CR LF gets one; a text without games keeps its lines.
        {"#B#\r\n#A#\r\n\"a", "#A#\r\n\"a\r\n#B#\r\n.end\r\n"},
        {"; only a comment", "; only a comment\r\n.end\r\n"},
        {".end\r\n", ".end\r\n"},
        {"", ".end\r\n"},
    };
    for (const Case& c : cases) {
        Document document;
        document.loadText(c.text);
        document.sortGames();
        EXPECT_EQ(document.text(), c.expected) << c.text;
        EXPECT_EQ(document.text(), test::literalSortGames(c.text)) << c.text;
    }
}

TEST(GameSort, ChecksInFirstVisitsEveryGameAndFlagsOnlyAChange) {
    Document document;
    document.loadText("#B#\r\n\"b\r\n#A#\r\n.end\r\n");
    test::editGame(document, "B#", "\"edited");
    std::vector<std::string> visited;
    EXPECT_TRUE(document.sortGames([&](std::size_t row, std::string_view block) {
        visited.push_back(std::to_string(row) + ":" + std::string(block));
    }));
    EXPECT_EQ(document.text(), "#A#\r\n#B#\r\n\"b\r\n\"edited\r\n.end\r\n");
    EXPECT_EQ(visited, (std::vector<std::string>{"0:#B#\r\n\"b\r\n\"edited\r\n", "1:#A#\r\n"}));
    EXPECT_TRUE(document.gameCopy().empty());
    EXPECT_EQ(document.selectedGame(), "A#");

    document.loadText(document.text()); // saved as it is
    EXPECT_FALSE(document.sortGames());
    EXPECT_FALSE(document.modified());
}

TEST(GameSort, MatchesTheLiteralInsertionOnRandomDatabases) {
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        const std::string text = test::randomDatabase(seed);
        Document document;
        document.loadText(text);
        document.sortGames();
        const std::string expected = test::literalSortGames(text);
        ASSERT_EQ(document.text(), expected) << "seed " << seed;
        // A large text is sorted in parts side by side; cut into parts anywhere, a small one must give
        // the same order.
        const std::size_t parts = 2 + seed % 4;
        ASSERT_EQ(sortGamesInParts(text, parts).joined(), expected) << "seed " << seed << ", parts " << parts;
    }
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const std::string text = test::randomDatabase(seed, 400);
        Document document;
        document.loadText(text);
        document.sortGames();
        ASSERT_EQ(document.text(), test::literalSortGames(text)) << "large, seed " << seed;
    }
}

// Names from a few bytes that sort around "#" and CR, many of them beginnings of others, so that games of
// one name meet with headers with and without their second "#". A long common beginning makes the names
// differ only far inside.
std::string databaseOfAlikeNames(std::uint32_t seed, std::string_view beginning = {}) {
    std::mt19937 random(seed);
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const std::string_view nameBytes = "aAb !\r\x01-\xC4\xE4";
    const std::string_view ids[] = {"", "1", "A#B", "x", "X"};
    const bool withoutSecondHash = seed % 2 == 0;
    std::string text;
    for (std::size_t game = 0, games = below(120); game < games; ++game) {
        text.append("#").append(beginning.substr(0, beginning.size() - below(2) * below(beginning.size() + 1)));
        for (std::size_t length = below(4); length > 0; --length) {
            text += nameBytes[below(nameBytes.size())];
        }
        const std::string_view id = ids[below(std::size(ids))];
        if (!id.empty() || !withoutSecondHash || below(3) != 0) {
            text.append("#").append(id);
        }
        text += "\r\n\"c" + std::to_string(game) + "\r\n";
    }
    return text;
}

TEST(GameSort, MatchesTheLiteralInsertionOnNamesThatBeginAlike) {
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        const std::string_view beginning = seed % 3 == 0 ? "Doom Doom \xC4pfel Doom A" : "";
        const std::string text = databaseOfAlikeNames(seed, beginning);
        const std::string expected = test::literalSortGames(text);
        Document document;
        document.loadText(text);
        document.sortGames();
        ASSERT_EQ(document.text(), expected) << "seed " << seed;
        ASSERT_EQ(sortGamesInParts(text, 3).joined(), expected) << "seed " << seed;
    }
}

TEST(GameSort, MatchesTheLiteralInsertionOnGamesOfRealShape) {
    // The literal sort is slow: a few hundred games are enough; the discs of a set share their name.
    const std::string text = test::shapedDatabase(400);
    Document document;
    document.loadText(text);
    EXPECT_TRUE(document.sortGames());
    EXPECT_EQ(document.text(), test::literalSortGames(text));
}

TEST(GameSort, GivesOneOrderForTheSameGamesOfRealShapeInAnyOrder) {
    const std::string text = test::shapedDatabase();
    // The game blocks in the opposite order, the closing line last.
    std::vector<std::string_view> blocks;
    forEachHeaderLine(text, [&](std::size_t start, std::string_view) {
        blocks.push_back(std::string_view(text).substr(start, blockEnd(text, start) - start));
    });
    std::string reversed;
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        reversed.append(*block);
    }
    reversed.append(".end\r\n");
    Document first, second;
    first.loadText(text);
    second.loadText(reversed);
    ASSERT_NE(first.text(), second.text());
    first.sortGames();
    second.sortGames();
    EXPECT_TRUE(first.text() == second.text());
    EXPECT_EQ(first.text().size(), text.size());
}

} // namespace
} // namespace kiv
