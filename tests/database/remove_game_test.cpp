#include "database/document.h"
#include "edit_game.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(RemoveGame, CutsTheBlockOfTheKey) {
    struct Case {
        std::string text, key, expected;
    };
    const Case cases[] = {
        {"lead\r\n#A#\r\n\"a\r\n#B#\r\n\"b\r\n.end\r\n", "A#", "lead\r\n#B#\r\n\"b\r\n.end\r\n"},
        // The last game of a closed text: the closing line stays.
        {"#A#\r\n#B#\r\n\"b\r\n.END\r\n", "B#", "#A#\r\n.END\r\n"},
        // At the end of an open text the unterminated last line goes with the block.
        {"#A#\r\n#B#\r\n\"b\r\n\"tail", "B#", "#A#\r\n"},
        // ... but a last header line is not part of it.
        {"#A#\r\n#B#\r\n\"b\r\n#C#", "B#", "#A#\r\n#C#"},
        // The key of a header written without its second "#"; the first of two equal games.
        {"#A\r\n\"a\r\n#B#\r\n", "A#", "#B#\r\n"},
        {"#A#1\r\n\"first\r\n#A#1\r\n\"second\r\n", "A#1", "#A#1\r\n\"second\r\n"},
        // Not the game whose key is only the beginning of the header.
        {"#Demo#SLUS-00000\r\n#Demo#\r\n\"d\r\n", "Demo#", "#Demo#SLUS-00000\r\n"},
    };
    for (const Case& c : cases) {
        Document document;
        document.loadText(c.text);
        std::vector<std::string> progress;
        EXPECT_TRUE(document.removeGame(c.key, "Name", [&](const std::string& t) { progress.push_back(t); }));
        EXPECT_EQ(document.text(), c.expected) << c.text;
        EXPECT_TRUE(document.modified());
        EXPECT_EQ(progress, std::vector<std::string>{"Removing game Name"});
    }
}

TEST(RemoveGame, ChangesNothingForAKeyItCannotFind) {
    Document document;
    document.loadText("#Demo#SLUS-00000\r\n\"a\r\n.end\r\n");
    EXPECT_FALSE(document.removeGame("Demo#", "Demo"));
    EXPECT_FALSE(document.removeGame("Demo#SLUS", "Demo"));
    EXPECT_EQ(document.text(), "#Demo#SLUS-00000\r\n\"a\r\n.end\r\n");
    EXPECT_FALSE(document.modified());
}

TEST(RemoveGame, ChecksAnotherEditedGameInButDropsTheDeletedGamesOwnEdits) {
    const std::string text = "#A#\r\n\"a\r\n#B#\r\n\"b\r\n";
    Document document;
    document.loadText(text);
    test::editGame(document, "A#", "\"edited a");
    EXPECT_TRUE(document.removeGame("B#", "B"));
    EXPECT_EQ(document.text(), "#A#\r\n\"a\r\n\"edited a\r\n");
    EXPECT_TRUE(document.gameCopy().empty());

    document.loadText(text);
    test::editGame(document, "A#", "\"edited a");
    EXPECT_TRUE(document.removeGame("A#", "A"));
    EXPECT_EQ(document.text(), "#B#\r\n\"b\r\n");
    EXPECT_TRUE(document.gameCopy().empty());
    EXPECT_EQ(document.selectedGame(), "A#");
}

} // namespace
} // namespace kiv
