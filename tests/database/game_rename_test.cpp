/*
 * Renames a game in a two-game database through renameGame and checks what becomes of its header
 * line, the checked-out copy and the selection. The tests start from kText with one game checked
 * out by fillCheats, so an edit can wait in the copy while the text still holds the old block. The
 * cases rename the checked-out game, another game, a game to a key already taken, and a game that
 * is not there.
 */
#include "database/game_rename.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

const std::string kText = "#Alpha#SLUS-00001\r\n\"A\r\n80000000 0001\r\n"
                          "#Beta#SLES-00002\r\n\"B\r\n80000000 0002\r\n.end\r\n";

Document withCheckedOut(const std::string& key) {
    Document document;
    document.loadText(kText);
    document.fillCheats(key, 2);
    return document;
}

TEST(RenameGame, RenamesTheHeaderAndChecksTheEditedCopyInAtItsPlace) {
    Document document = withCheckedOut("Beta#SLES-00002");
    // Position size() with length 0 inserts at the end of the copy, behind the last code line of
    // Beta.
    document.replaceInCopy(document.gameCopy().size(), 0, "\"New\r\n80000000 0003\r\n");
    document.markChanged();
    ASSERT_TRUE(renameGame(document, "Beta#SLES-00002", "Gamma#SLES-00002"));
    EXPECT_EQ(document.text(), "#Alpha#SLUS-00001\r\n\"A\r\n80000000 0001\r\n"
                               "#Gamma#SLES-00002\r\n\"B\r\n80000000 0002\r\n\"New\r\n80000000 0003\r\n.end\r\n");
    EXPECT_TRUE(document.gameCopy().empty());
    EXPECT_EQ(document.selectedGame(), "Gamma#SLES-00002");
}

TEST(RenameGame, AnotherCheckedOutGameKeepsItsCopy) {
    Document document = withCheckedOut("Alpha#SLUS-00001");
    const std::string copy = document.gameCopy();
    ASSERT_TRUE(renameGame(document, "Beta#SLES-00002", "Beta 2#SLES-00002"));
    EXPECT_EQ(document.gameCopy(), copy);
    EXPECT_NE(document.text().find("#Beta 2#SLES-00002\r\n\"B\r\n"), std::string::npos);
    EXPECT_TRUE(document.modified());
}

// Afterwards two blocks have the key Alpha#SLUS-00001. A later check-in that searched by key would
// find the first, so the pending cheat must already stand under "B".
TEST(RenameGame, TheKeyOfAnEarlierGameSendsNoEditsThere) {
    Document document = withCheckedOut("Beta#SLES-00002");
    document.replaceInCopy(document.gameCopy().size(), 0, "\"New\r\n");
    document.markChanged();
    ASSERT_TRUE(renameGame(document, "Beta#SLES-00002", "Alpha#SLUS-00001"));
    document.fillCheats("Alpha#SLUS-00001", 2); // what selecting the renamed row does next
    document.checkIn();
    EXPECT_EQ(document.text(), "#Alpha#SLUS-00001\r\n\"A\r\n80000000 0001\r\n"
                               "#Alpha#SLUS-00001\r\n\"B\r\n80000000 0002\r\n\"New\r\n.end\r\n");
}

TEST(RenameGame, AMissingGameChangesNothing) {
    Document document = withCheckedOut("Alpha#SLUS-00001");
    EXPECT_FALSE(renameGame(document, "Zeta#SLUS-00009", "Eta#SLUS-00009"));
    EXPECT_EQ(document.text(), kText);
    EXPECT_FALSE(document.modified());
}

} // namespace
} // namespace kiv
