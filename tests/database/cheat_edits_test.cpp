/*
 * Removes, adds, updates and shows cheats in small databases and compares the result byte for
 * byte. The edits work on a copy of the selected game: checkedOut loads a text and selects a game,
 * the edit changes the copy, gameCopy shows it, and saved writes it back and gives the whole text.
 * A test that looks at the whole text without checking in first would miss the edit.
 */
#include "database/cheat_edits.h"
#include "database/layout.h"
#include "support/crlf_text.h"

#include <gtest/gtest.h>

using kiv::test::crlfLines;

namespace kiv {
namespace {

const std::string kKey = "Demo Game#SLUS-00000";
const std::string kHeader = "#" + kKey;

// fillCheats is what selects the game and takes the copy; removeCheat and showCheat find no game
// unless it is the one selected here.
Document checkedOut(const std::string& text, const std::string& key = kKey) {
    Document document;
    document.loadText(text);
    document.fillCheats(key, 0);
    return document;
}

Cheat plain(std::string description, std::string codes = "80000000 0001\r\n") {
    Cheat cheat;
    cheat.description = std::move(description);
    cheat.codes = std::move(codes);
    return cheat;
}

// The database text as saving writes it: checked in and closed.
std::string saved(Document& document) {
    document.checkIn();
    // The suffix is taken from the checked-in text and is empty when that already ends with .end,
    // so no second one appears.
    return document.text() + closingSuffix(document.text());
}

TEST(RemoveCheat, CutsTheEntryWithAllItsLinesUpToTheNextDescription) {
    const std::string before = crlfLines({kHeader, "\"Keep", "80000000 0000"});
    const std::string removed = crlfLines({"\"Infinite Health", ".note", "800123?? 0000", "$01 One", ";remark"});
    // The entry behind the section sign also ends the removed one, and the next game has an entry
    // of the same name that must stay.
    const std::string after = crlfLines({"\xA7N Other", "D0000000 00??", "#Next#SLUS-00001", "\"Infinite Health"});
    Document document = checkedOut(before + removed + after);
    const RemoveCheatResult result = removeCheat(document, kKey, "Infinite Health");
    ASSERT_TRUE(result.gameFound);
    EXPECT_EQ(result.removedAt, before.size());
    EXPECT_EQ(document.gameCopy(), before + crlfLines({"\xA7N Other", "D0000000 00??"}));
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(saved(document), before + after + ".end\r\n");
}

TEST(RemoveCheat, MatchesLinesAsStored) {
    struct Case {
        std::string line;
        std::string name;
        bool removed;
    };
    // Names match byte for byte: trailing blanks and case count, and A[*]? is no pattern. An entry
    // starts at the first column with a quote, an ampersand, or the section sign with a letter and
    // a blank, so the sign followed by X alone is none.
    const Case cases[] = {
        {"\"Spaced  ", "Spaced  ", true},
        {"\xA7R Jump", "Jump", true},
        {"&Levels", "Levels", true},
        {"\xA7X", "X", false},
        {"  \"Lead", "Lead", false},
        {"\"A[*]?", "A[*]?", true},
        {"\xA7", "", false},
        {"\"Case", "case", false},
    };
    for (const Case& c : cases) {
        const std::string text = crlfLines({kHeader, c.line, "80000000 0001", "\"Last"});
        Document document = checkedOut(text);
        const RemoveCheatResult result = removeCheat(document, kKey, c.name);
        EXPECT_EQ(result.removedAt.has_value(), c.removed) << c.line;
        EXPECT_EQ(document.gameCopy() == text, !c.removed) << c.line;
        // The document counts as modified even when no entry matched, as long as the game was the
        // selected one.
        EXPECT_TRUE(document.modified()) << c.line;
    }
}

TEST(RemoveCheat, TakesTheLastOfAdjacentEntriesOfOneNameAndTheRestOfTheBlockForTheLastEntry) {
    Document document = checkedOut(crlfLines({kHeader, "\"Dup", "80000000 0001", "\"Dup", "80000000 0002"}));
    removeCheat(document, kKey, "Dup");
    EXPECT_EQ(document.gameCopy(), crlfLines({kHeader, "\"Dup", "80000000 0001"}));
}

TEST(RemoveCheat, LeavesAnotherGameAlone) {
    const std::string text = crlfLines({kHeader, "\"A", "#Demo#", "\"B"});
    Document document = checkedOut(text, "Demo#");
    const RemoveCheatResult result = removeCheat(document, kKey, "A");
    EXPECT_FALSE(result.gameFound);
    EXPECT_EQ(document.gameCopy(), crlfLines({"#Demo#", "\"B"}));
    EXPECT_FALSE(document.modified());
}

TEST(AddCheat, ReplacesTheEntryOfTheSameListedNameInItsPlace) {
    const std::string before = crlfLines({kHeader, "\"First", "80000000 0000"});
    const std::string after = crlfLines({"\"Last", "80000000 0003", "#Next#SLUS-00001", "\"X"});
    // The name is compared without the mark before it, and the new entry gets the mark of the
    // cheat stored, not that of the old one. The note line goes with the old entry.
    for (const std::string old : {"\"Target", "\xA7R Target", "&Target"}) {
        Document document = checkedOut(before + crlfLines({old, "80000000 0009", ";note"}) + after);
        const AddCheatRequest request{kKey, "Target", "Demo Game", "SLUS-00000", plain("Target")};
        EXPECT_TRUE(addCheat(document, request, 0).stored);
        addCheat(document, request, 0); // saving twice leaves one entry
        EXPECT_EQ(saved(document), before + crlfLines({"\"Target", "80000000 0001"}) + after + ".end\r\n") << old;
    }
}

TEST(AddCheat, AppendsANewEntryAndStoresIntoAnotherGameAfterCheckingTheFirstIn) {
    Document document = checkedOut(crlfLines({kHeader, "\"A", "#Next#SLUS-00001", "\"X", ".end"}));
    addCheat(document, {kKey, "B", "Demo Game", "SLUS-00000", plain("B")}, 0);
    // This request names a game that is not selected, so the first game's copy has to be written
    // back before the second is taken, or cheat B would be lost.
    const AddCheatResult result = addCheat(document, {"Next#SLUS-00001", "Y", "Next", "SLUS-00001", plain("Y")}, 0);
    EXPECT_FALSE(result.newGame);
    EXPECT_EQ(document.selectedGame(), "Next#SLUS-00001");
    EXPECT_EQ(saved(document), crlfLines({kHeader, "\"A", "\"B", "80000000 0001", "#Next#SLUS-00001", "\"X", "\"Y",
                                          "80000000 0001", ".end"}));
}

TEST(AddCheat, CreatesANewGameAtItsAlphabeticalPlace) {
    Document document =
        checkedOut(crlfLines({"#Alpha#SLUS-00001", "\"A", "#Zulu#SLUS-00002", "\"Z", ".end"}), "Alpha#SLUS-00001");
    Cheat joker = plain("Jump", "D0000000 00??\r\n");
    joker.joker = true;
    // Joker and reversed together give the section sign with R in the stored line.
    joker.reversed = true;
    const AddCheatResult result = addCheat(document, {"Mike#SLUS-00003", "Jump", "Mike", "SLUS-00003", joker}, 7);
    EXPECT_TRUE(result.newGame);
    // Rows count from 0: the order Alpha, Mike, Zulu puts Mike at 1.
    EXPECT_EQ(result.newGameRow, 1u);
    EXPECT_EQ(document.gameCopy(), crlfLines({"#Mike#SLUS-00003", "\xA7R Jump", "D0000000 00??"}));
    EXPECT_EQ(saved(document), crlfLines({"#Alpha#SLUS-00001", "\"A", "#Mike#SLUS-00003", "\xA7R Jump", "D0000000 00??",
                                          "#Zulu#SLUS-00002", "\"Z", ".end"}));
}

TEST(AddCheat, RefusesAShortKeyOrAnEmptyReplacedName) {
    const std::string text = crlfLines({kHeader, "\"A"});
    Document document = checkedOut(text);
    EXPECT_FALSE(addCheat(document, {"#", "A", "", "", plain("A")}, 0).stored);
    EXPECT_FALSE(addCheat(document, {kKey, "", "", "", plain("A")}, 0).stored);
    EXPECT_EQ(document.gameCopy(), text);
    EXPECT_FALSE(document.modified());
}

TEST(AddCheat, KeepsAnUnterminatedLastLineWithItsEntry) {
    // The code line has no CR LF but still belongs to A: adding B ends it first, and removing A
    // takes it away too.
    const std::string text = crlfLines({kHeader, "\"A"}) + "80000000 0009";
    Document added = checkedOut(text);
    addCheat(added, {kKey, "B", "", "", plain("B")}, 0);
    EXPECT_EQ(saved(added), crlfLines({kHeader, "\"A", "80000000 0009", "\"B", "80000000 0001", ".end"}));

    Document removed = checkedOut(text);
    removeCheat(removed, kKey, "A");
    EXPECT_EQ(saved(removed), crlfLines({kHeader, ".end"}));
}

TEST(SaveNewCheat, ChecksTheFieldsAndStoresUnderTheTrimmedKey) {
    const std::string text = crlfLines({kHeader, "&Levels", "$01 One", ".end"});
    Document document = checkedOut(text);
    CheatFields fields;
    fields.gameName = "  Demo Game ";
    fields.gameId = "SLUS-00000 ";
    fields.description = " Level ";
    fields.comments = " pick ";
    fields.codes = "8001 23?? 0000";
    fields.extensions = "%Levels\r\n $0A Ten \r\n";
    StoreCheatResult result = saveNewCheat(document, fields, 0);
    EXPECT_EQ(result.validation.message, "");
    EXPECT_TRUE(result.added.stored);
    EXPECT_EQ(saved(document), crlfLines({kHeader, "&Levels", "$01 One", "\"Level", ".pick", "800123?? 0000", "%Levels",
                                          "$0A Ten", ".end"}));

    fields.description = "Bad/Name";
    // Taken after saved has checked the game in, so it already ends with .end and can be compared
    // with the next saved text.
    const std::string before = document.text();
    result = saveNewCheat(document, fields, 0);
    EXPECT_EQ(result.validation.focus, CheatField::Description);
    EXPECT_FALSE(result.added.stored);
    EXPECT_EQ(saved(document), before);
}

TEST(UpdateCheat, ReplacesTheSelectedEntryUnderItsNewDescriptionInItsPlace) {
    Document document = checkedOut(crlfLines({kHeader, "\"A", "80000000 0000", "\"B", "80000000 0002"}));
    ShownCheat shown = showCheat(document, kKey, "A");
    ASSERT_TRUE(shown.entryFound);
    shown.fields.description = "A renamed";
    // A names the entry to replace, the new description names the result; the codes come along
    // from the fields shown.
    EXPECT_TRUE(updateCheat(document, kKey, "A", shown.fields, 0).validation.ok());
    EXPECT_EQ(document.gameCopy(), crlfLines({kHeader, "\"A renamed", "80000000 0000", "\"B", "80000000 0002"}));
}

TEST(ShowCheat, ShowsOnlyEntriesOfTheCheckedOutGame) {
    Document document = checkedOut(crlfLines({kHeader, "\"A", "80000000 0000", "#Other#SLES-00001", "\"B"}));
    EXPECT_FALSE(showCheat(document, "Other#SLES-00001", "B").gameFound);
    const ShownCheat missing = showCheat(document, kKey, "B");
    EXPECT_TRUE(missing.gameFound);
    EXPECT_FALSE(missing.entryFound);
    // Name and ID match the two halves of the key around its #, and they are filled even though
    // the entry is missing.
    EXPECT_EQ(missing.fields.gameName, "Demo Game");
    EXPECT_EQ(missing.fields.gameId, "SLUS-00000");
    EXPECT_EQ(missing.fields.codes, "");
}

} // namespace
} // namespace kiv
