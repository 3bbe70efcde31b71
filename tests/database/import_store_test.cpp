/*
 * Stores a list of cheats into one game with storeImportedCheats and demands the same document as
 * adding them singly with addCheat. Random texts, cheats and pending edits go through both ways,
 * and the documents are compared twice: with the game still checked out, and again after checkIn
 * has written the copy into the text. The fixed cases at the end cover importing the same cheats
 * twice and an import with nothing to store.
 */
#include "database/import_store.h"

#include "database/cheat_edits.h"

#include <gtest/gtest.h>

#include <random>

namespace kiv {
namespace {

const ImportTarget kGame{"Game", "SLUS-00001"};

// What storing the cheats one by one gives; the import must end in the same document.
ImportStoreResult storeOneByOne(Document& document, const std::vector<Cheat>& cheats, std::size_t listRows) {
    ImportStoreResult result;
    for (std::size_t i = 0; i < cheats.size(); ++i) {
        // The key is kGame written out: its name, "#" and its ID.
        const AddCheatResult added =
            addCheat(document, {"Game#SLUS-00001", cheats[i].description, "Game", "SLUS-00001", cheats[i]}, listRows);
        if (added.stored) {
            // The first stored cheat decides whether the game counts as new. For the next one the
            // game is already there, so its answer would hide that this import created it.
            if (result.stored.empty()) {
                result.newGame = added.newGame;
                result.newGameRow = added.newGameRow;
            }
            // Indexes into cheats, not a count, so the test also notices when the batch takes a
            // different cheat than the single calls do.
            result.stored.push_back(i);
        }
    }
    return result;
}

// Stored cheats may so far be in the copy alone. Comparing the texts would miss them, hence the
// copy, the selection and the flag as well.
void expectSameDocument(const Document& a, const Document& b) {
    EXPECT_EQ(a.text(), b.text());
    EXPECT_EQ(a.gameCopy(), b.gameCopy());
    EXPECT_EQ(a.selectedGame(), b.selectedGame());
    EXPECT_EQ(a.modified(), b.modified());
}

TEST(ImportStore, EndsAsStoringEachCheatInTurnDoes) {
    // Lines that look alike but differ in their first bytes, a trailing blank or an inner "N ", so
    // that matching an entry by name has near misses to get wrong. The literal "\xA7" "A" is in
    // two parts because a hex escape would take the A as another digit.
    const std::vector<std::string> lines = {"\"A",
                                            "\"B",
                                            "&A",
                                            "\xA7N A",
                                            "\xA7R B",
                                            "\xA7"
                                            "A",
                                            "\xA7x",
                                            "\"A ",
                                            ".note",
                                            ";remark",
                                            "",
                                            "$01 one",
                                            "80012345 0001",
                                            "D0012345 ????",
                                            "\"C",
                                            "\xA7N N A",
                                            "\"N A"};
    // Most of these names occur in the lines above, so a cheat can meet an entry of its name; D
    // does not, and the empty name is there to be refused.
    const std::vector<std::string> names = {"A", "B", "C", "D", "A ", "N A", "x", ""};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        // The rounds divisible by 3, 4, 5 and 7 decide which parts the text has, and within 420
        // rounds these four conditions meet in all combinations. In round 105, for example, there
        // is no game at all, just the unfinished last line.
        std::string text = round % 3 ? "#Before#SLES-00001\r\n\"Z\r\n" : "";
        const bool exists = round % 5 != 0;
        if (exists) {
            text += "#Game#SLUS-00001\r\n";
            for (int n = static_cast<int>(random() % 12); n > 0; --n) {
                text += lines[random() % lines.size()] + "\r\n";
            }
        }
        if (round % 4 == 0) {
            text += "#Later#SLUS-00009\r\n\"Y\r\n";
        }
        if (round % 7 == 0) {
            text += "80012345 0002"; // a last line without CR LF
        } else if (round % 2) {
            text += ".end\r\n";
        }
        std::vector<Cheat> cheats;
        for (int n = static_cast<int>(random() % 8); n > 0; --n) {
            // A draw of 0 has no case below and leaves this plain cheat of a name and one code
            // line.
            Cheat cheat{names[random() % names.size()], "8001000" + std::to_string(random() % 10) + " 0001\r\n"};
            // Every kind of entry an import of another emulator's file brings.
            switch (random() % 4) {
            case 1:
                cheat.codes = "D00100?? 0001\r\n";
                cheat.joker = true;
                cheat.reversed = random() % 2;
                break;
            case 2:
                cheat.comments = "note";
                cheat.codes = "800100?? 0001\r\n";
                cheat.extensions = "$01 One\r\n?00-0F\r\n";
                break;
            case 3:
                cheat.codes.clear();
                cheat.extensions = "$01 One\r\n";
                cheat.only = true;
                break;
            }
            cheats.push_back(std::move(cheat));
        }
        Document one, batch;
        one.loadText(text);
        batch.loadText(text);
        if (exists && round % 6 == 1) { // the game is checked out already, edited
            for (Document* document : {&one, &batch}) {
                document->fillCheats("Game#SLUS-00001", 3);
                // Round 1 puts a second header line into the copy, with a cheat "A" behind it that
                // belongs to the other game. Round 7 leaves the copy with a last line that has no
                // CR LF. Both documents get the same edit.
                document->replaceInCopy(document->gameCopy().size(), 0,
                                        round % 4 == 1 ? "\"E\r\n#Odd#SLUS-00002\r\n\"A\r\n" : "\"A\r\n80012345");
                document->markChanged();
            }
        }
        const ImportStoreResult expected = storeOneByOne(one, cheats, 3);
        const ImportStoreResult result = storeImportedCheats(batch, kGame, cheats, 3);
        SCOPED_TRACE(text);
        EXPECT_EQ(result.stored, expected.stored);
        EXPECT_EQ(result.newGame, expected.newGame);
        EXPECT_EQ(result.newGameRow, expected.newGameRow);
        expectSameDocument(batch, one);
        // The second comparison shows that the copies also go back into the text alike.
        one.checkIn();
        batch.checkIn();
        EXPECT_EQ(batch.text(), one.text());
        if (HasFailure()) {
            return;
        }
    }
}

TEST(ImportStore, SamePageTwiceLeavesOneEntryPerCheat) {
    Document document;
    document.loadText("#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n.end\r\n");
    const std::vector<Cheat> cheats = {
        {"Lives", "80012345 0009\r\n"}, {"Time", "80012346 0001\r\n80012346 0002\r\n"}, {"", "80012347 0001\r\n"}};
    ImportStoreResult result = storeImportedCheats(document, kGame, cheats, 1);
    // The third cheat has no name and is left out, so the indexes are 0 and 1.
    EXPECT_EQ(result.stored, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(result.newGame);
    // Rows count from 0: Alpha has row 0 of the one-row list, and the new game follows it.
    EXPECT_EQ(result.newGameRow, 1u);
    result = storeImportedCheats(document, kGame, cheats, 1);
    EXPECT_FALSE(result.newGame);
    document.checkIn();
    EXPECT_EQ(document.text(), "#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n"
                               "#Game#SLUS-00001\r\n\"Lives\r\n80012345 0009\r\n"
                               "\"Time\r\n80012346 0001\r\n80012346 0002\r\n.end\r\n");
    EXPECT_TRUE(document.modified());
}

// The only cheat has no name. The import must not leave an empty #Game#SLUS-00001 block behind,
// nor mark the document as modified.
TEST(ImportStore, NothingToStoreChangesNothing) {
    Document document;
    document.loadText("#Alpha#SLUS-00002\r\n.end\r\n");
    EXPECT_TRUE(storeImportedCheats(document, kGame, {{"", "80012345 0001\r\n"}}, 1).stored.empty());
    EXPECT_EQ(document.text(), "#Alpha#SLUS-00002\r\n.end\r\n");
    EXPECT_FALSE(document.modified());
}

} // namespace
} // namespace kiv
