#include "cheats/crlf_lines.h"
#include "database/game_rename.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(RenameGame, ReplacesTheHeaderLineInTheTextAndTheCheckedOutCopy) {
    Document document;
    document.dbcontent = crlfLines({"#Demo#SLUS-00000x", "\"X", "#Demo#SLUS-00000", "\"A", ".end"});
    document.FillCheats("Demo#SLUS-00000", 0);
    document.gamecontent += crlfLines({"\"Edited"});
    document.DataChanged = true;
    const RenameOutcome outcome = RenameGame(document, "Demo#SLUS-00000", "demo", "SLUS-00000#X");
    EXPECT_TRUE(outcome.renamed);
    EXPECT_EQ(document.selectedgame, "demo#SLUS-00000#X");
    document.checkIn();
    EXPECT_EQ(document.dbcontent,
              crlfLines({"#Demo#SLUS-00000x", "\"X", "#demo#SLUS-00000#X", "\"A", "\"Edited", ".end"}));
}

TEST(RenameGame, RefusesNamesThatWouldSplitTheHeaderAndChangesNothingElse) {
    const std::string text = crlfLines({"#Demo#SLUS-00000", "\"A"});
    Document document;
    document.dbcontent = text;
    const struct {
        std::string name, id, message;
        CheatField focus;
    } refused[] = {
        {"  ", "SLUS-00000", "You should provide the name of the game.", CheatField::GameName},
        {"A#B", "SLUS-00000", "Invalid characters in game name.\r\nDo not include # or tabs", CheatField::GameName},
        {"A\tB", "SLUS-00000", "Invalid characters in game name.\r\nDo not include # or tabs", CheatField::GameName},
        {"A", "SLUS\r\n#X", "Invalid characters in game id.", CheatField::GameId},
    };
    for (const auto& c : refused) {
        const RenameOutcome outcome = RenameGame(document, "Demo#SLUS-00000", c.name, c.id);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.focus, c.focus);
    }
    EXPECT_FALSE(RenameGame(document, "Demo#SLUS-00000", "Demo", "SLUS-00000").renamed);
    EXPECT_FALSE(RenameGame(document, "Missing#SLUS-00000", "New", "SLUS-00000").renamed);
    EXPECT_EQ(document.dbcontent, text);
    EXPECT_FALSE(document.DataChanged);
}

} // namespace
} // namespace kiv
