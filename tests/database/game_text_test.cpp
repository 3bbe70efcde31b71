/*
 * Replaces the block of the checked-out game by freely edited text and checks what applyGameText
 * leaves in the document. The edited text goes into the database in place of the old block, and
 * the game is checked out again under the key of the first header line it now has. The result
 * tells that key and whether the game list has to be built anew. editableGameText gives the text
 * to start editing from, or nothing when no game is checked out.
 */
#include "database/game_text.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

const std::string kText = "#Alpha#SLUS-00001\r\n\"Health\r\n80000000 0001\r\n#Beta#SLES-00002\r\n\"Money\r\n.end\r\n";

Document checkedOut(const std::string& key) {
    Document document;
    document.loadText(kText);
    document.fillCheats(key, 2);
    return document;
}

TEST(GameText, ApplyingARenamedHeaderChecksTheGameOutUnderItsNewKey) {
    Document document = checkedOut("Alpha#SLUS-00001");
    const AppliedGameText applied = applyGameText(document, "#Alpha 2#SLUS-00009\r\n\"Lives\r\n");
    EXPECT_EQ(applied.key, "Alpha 2#SLUS-00009");
    // One header line took the place of one, so the list keeps its number of rows although the key
    // changed.
    EXPECT_FALSE(applied.listChanged);
    EXPECT_EQ(document.text(), "#Alpha 2#SLUS-00009\r\n\"Lives\r\n#Beta#SLES-00002\r\n\"Money\r\n.end\r\n");
    EXPECT_EQ(document.selectedGame(), "Alpha 2#SLUS-00009");
    EXPECT_EQ(document.gameCopy(), "#Alpha 2#SLUS-00009\r\n\"Lives\r\n");
    EXPECT_TRUE(document.modified());
}

// Without the added CR LF the text would run on as "Health#Beta#SLES-00002, and Beta would lose
// its header line.
TEST(GameText, AnAppliedLastLineGetsItsLineEndSoTheNextGameStaysApart) {
    Document document = checkedOut("Alpha#SLUS-00001");
    applyGameText(document, "#Alpha#SLUS-00001\r\n\"Health");
    EXPECT_EQ(document.text(), "#Alpha#SLUS-00001\r\n\"Health\r\n#Beta#SLES-00002\r\n\"Money\r\n.end\r\n");
}

// In the first case three blank lines are new, one of them holding two spaces, and all three go.
// In the second the blank line under the header was in the block and stays, while the one left
// where .Note stood goes.
TEST(GameText, BlankLinesTheEditPutInAreLeftOutThoseTheBlockHeldStay) {
    const struct {
        std::string block;  // Alpha's block in the text
        std::string edited; // what the editor applies
        std::string stored;
    } cases[] = {
        {"#Alpha#SLUS-00001\r\n\"Health\r\n80000000 0001\r\n",
         "#Alpha#SLUS-00001\r\n\r\n\"Health\r\n  \r\n80000000 0001\r\n\r\n",
         "#Alpha#SLUS-00001\r\n\"Health\r\n80000000 0001\r\n"},
        // A line emptied of its text goes too; a blank line of the block stays where it was.
        {"#Alpha#SLUS-00001\r\n\r\n\"Health\r\n.Note\r\n", "#Alpha#SLUS-00001\r\n\r\n\"Health 2\r\n\r\n",
         "#Alpha#SLUS-00001\r\n\r\n\"Health 2\r\n"},
    };
    for (const auto& c : cases) {
        Document document;
        document.loadText(c.block + ".end\r\n");
        document.fillCheats("Alpha#SLUS-00001", 1);
        applyGameText(document, c.edited);
        EXPECT_EQ(document.text(), c.stored + ".end\r\n") << c.edited;
    }
}

// Alpha's single header line becomes none, none and two. Without a header the key and the
// selection are empty; with two, the first one, A#, is selected.
TEST(GameText, TextsThatAddOrDropHeaderLinesAskForANewGameList) {
    const struct {
        std::string text, key, dbcontent;
    } cases[] = {
        {"", "", "#Beta#SLES-00002\r\n\"Money\r\n.end\r\n"},
        {"; no header\r\n", "", "; no header\r\n#Beta#SLES-00002\r\n\"Money\r\n.end\r\n"},
        {"#A#\r\n#B#\r\n", "A#", "#A#\r\n#B#\r\n#Beta#SLES-00002\r\n\"Money\r\n.end\r\n"},
    };
    for (const auto& c : cases) {
        Document document = checkedOut("Alpha#SLUS-00001");
        const AppliedGameText applied = applyGameText(document, c.text);
        EXPECT_TRUE(applied.listChanged) << c.text;
        EXPECT_EQ(applied.key, c.key);
        EXPECT_EQ(document.selectedGame(), c.key);
        EXPECT_EQ(document.text(), c.dbcontent);
    }
}

TEST(GameText, ANewGameIsEditedFromItsHeaderLineAndNothingWithoutAGame) {
    Document document = checkedOut("Gamma#SCUS-00003"); // not in the text: its header line is created
    EXPECT_EQ(editableGameText(document), "#Gamma#SCUS-00003\r\n");
    applyGameText(document, "#Gamma#SCUS-00003\r\n\"Ammo\r\n");
    EXPECT_EQ(document.gameCopy(), "#Gamma#SCUS-00003\r\n\"Ammo\r\n");

    // No fillCheats here, so there is no block to replace: applying a text returns an empty key
    // and leaves the database as loaded.
    Document none;
    none.loadText(kText);
    EXPECT_EQ(editableGameText(none), std::nullopt);
    EXPECT_EQ(applyGameText(none, "#X#\r\n").key, "");
    EXPECT_EQ(none.text(), kText);
}

} // namespace
} // namespace kiv
