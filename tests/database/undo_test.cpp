/*
 * Runs edits on a document, undoes and redoes them, and checks the text, the modified flag, the
 * names and places of the steps, and the memory the history holds. An edit that changes the text
 * is recorded as one step; undo() and redo() move it between the done and the undone steps and
 * return what to show. Saving and loading act on the same history: a save fixes the text at which
 * the flag is clear, and a load starts afresh. The size tests set history().bytes() against the
 * size of the texts, so they fail when a step keeps whole copies.
 */
#include "cheats/cheat_fields.h"
#include "database/cheat_edits.h"
#include "database/document.h"
#include "database/favorites.h"
#include "database/game_rename.h"
#include "database/game_text.h"
#include "interchange/import_store.h"
#include "support/memory_file_system.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <functional>

namespace kiv {
namespace {

const std::string kAlpha = "Alpha#SLUS-00001";
// Beta stands before Alpha so that Sort Games changes the text, as each case below must.
const std::string kText = "; lead\r\n#Beta#SLES-00002\r\n\"Money\r\n80000000 0002\r\n#" + kAlpha +
                          "\r\n\"Health\r\n80000000 0001\r\n.end\r\n";

CheatFields cheat(std::string description, std::string gameName = "Alpha", std::string gameId = "SLUS-00001") {
    CheatFields fields;
    fields.gameName = std::move(gameName);
    fields.gameId = std::move(gameId);
    fields.description = std::move(description);
    fields.codes = "80000000 0003";
    return fields;
}

TEST(Undo, EachActionIsOneStepNamedForTheMenuWithThePlacesToShow) {
    struct Case {
        std::function<void(Document&)> act;
        std::string name;
        // Where the user should be led: `before` is expected from undo(), `after` from redo(). An
        // empty cheatName stands for the game alone, as when the removal of a cheat is redone, and
        // an empty gameKey for no place at all, as with a sort.
        StepPlace before, after;
    };
    // Adding a cheat to a game that is not there yet, Zed, is named Add Game, and is still a
    // single step.
    const std::vector<Case> cases = {
        {[](Document& d) { SaveNewCheat(d, cheat("Max Ammo"), 2); },
         "Add Cheat Max Ammo",
         {kAlpha, "Max Ammo"},
         {kAlpha, "Max Ammo"}},
        {[](Document& d) { SaveNewCheat(d, cheat("Max Ammo", "Zed", "SLUS-00009"), 2); },
         "Add Game Zed",
         {"Zed#SLUS-00009", "Max Ammo"},
         {"Zed#SLUS-00009", "Max Ammo"}},
        {[](Document& d) { UpdateCheat(d, kAlpha, "Health", cheat("Full Health"), 2); },
         "Update Cheat Health",
         {kAlpha, "Health"},
         {kAlpha, "Full Health"}},
        {[](Document& d) { RemoveCheat(d, kAlpha, "Health"); },
         "Remove Cheat Health",
         {kAlpha, "Health"},
         {kAlpha, ""}},
        {[](Document& d) { RenameGame(d, kAlpha, "Omega#SLUS-00001"); },
         "Rename Game Alpha",
         {kAlpha, ""},
         {"Omega#SLUS-00001", ""}},
        {[](Document& d) { d.RemoveGame(kAlpha, "Alpha"); }, "Delete Game Alpha", {kAlpha, ""}, {}},
        {[](Document& d) { d.SortGames(); }, "Sort Games", {}, {}},
        {[](Document& d) { d.MergeDatabase("#Gamma#SLUS-00003\r\n\"Lives\r\n80000000 0009\r\n"); },
         "Merge Database",
         {},
         {}},
        {[](Document& d) {
             storeImportedCheats(d, {"Alpha", "SLUS-00001"}, {{"Lives", "80000000 0009\r\n"}}, 2);
         },
         "Import Cheats Alpha",
         {kAlpha, ""},
         {kAlpha, ""}},
        {[](Document& d) { applyGameText(d, "#Alpha#SLUS-00011\r\n\"Health\r\n"); },
         "Edit Game Text Alpha",
         {kAlpha, ""},
         {"Alpha#SLUS-00011", ""}},
    };
    for (const Case& c : cases) {
        // A new document each time, so that the one step counted below is the case's own; loading
        // the text and FillCheats() add none.
        Document document;
        document.loadText(kText);
        document.FillCheats(kAlpha, 2);
        c.act(document);
        const std::string edited = document.dbcontent();
        ASSERT_NE(edited, kText) << c.name;
        ASSERT_EQ(document.history().undoSteps(), 1u) << c.name;
        EXPECT_EQ(document.history().nextUndo()->name.text(), c.name);

        const std::optional<ShownStep> undone = document.undo();
        ASSERT_TRUE(undone) << c.name;
        EXPECT_EQ(undone->name.text(), c.name);
        EXPECT_EQ(undone->place.gameKey, c.before.gameKey) << c.name;
        EXPECT_EQ(undone->place.cheatName, c.before.cheatName) << c.name;
        EXPECT_EQ(document.dbcontent(), kText) << c.name;
        EXPECT_FALSE(document.DataChanged()) << c.name;
        // An undo leaves no game checked out: the copy held the text from before the undo.
        EXPECT_TRUE(document.gamecontent().empty()) << c.name;
        EXPECT_EQ(document.history().nextRedo()->name.text(), c.name);

        const std::optional<ShownStep> redone = document.redo();
        ASSERT_TRUE(redone) << c.name;
        EXPECT_EQ(redone->place.gameKey, c.after.gameKey) << c.name;
        EXPECT_EQ(redone->place.cheatName, c.after.cheatName) << c.name;
        EXPECT_EQ(document.dbcontent(), edited) << c.name;
        EXPECT_TRUE(document.DataChanged()) << c.name;
    }
}

TEST(Undo, WhatChangesNothingIsNoStep) {
    Document document;
    document.loadText(kText);
    document.FillCheats(kAlpha, 2);
    document.FillGames("");
    RemoveCheat(document, kAlpha, "No such cheat");
    EXPECT_FALSE(document.RemoveGame("Nobody#", "Nobody"));
    // Merging a text into itself changes nothing, so the call alone does not make a step.
    document.MergeDatabase(kText);
    EXPECT_EQ(document.history().undoSteps(), 0u);
    EXPECT_FALSE(document.undo());
    EXPECT_FALSE(document.redo());
    EXPECT_EQ(document.dbcontent(), kText);
}

class UndoAndSave : public ::testing::Test {
protected:
    void open(const std::string& text) {
        files.addFile("/db/codelist.inf", text);
        ASSERT_TRUE(document.load("/db/codelist.inf").ok);
        document.FillCheats(kAlpha, 2);
    }
    void save() { ASSERT_TRUE(document.SaveDatabase("/db/codelist.inf").saved()); }
    void add(const std::string& description) { SaveNewCheat(document, cheat(description), 2); }

    test::MemoryFileSystem files;
    Document document{files};
};

TEST_F(UndoAndSave, TheModifiedFlagIsClearExactlyAtTheSavedText) {
    open(kText);
    add("One");
    add("Two");
    save();
    const std::string saved = document.dbcontent();
    // The save was made at two steps. Undoing to one and then to none gives texts that differ from
    // it; two redos come back to it, and the flag clears.
    document.undo();
    EXPECT_TRUE(document.DataChanged());
    document.undo();
    EXPECT_TRUE(document.DataChanged());
    EXPECT_EQ(document.dbcontent(), kText);
    document.redo();
    document.redo();
    EXPECT_FALSE(document.DataChanged());
    EXPECT_EQ(document.dbcontent(), saved);

    // A new step after undoing past the save: the saved text can no longer come back.
    document.undo();
    // The new step takes the place of the undone "Two", so there are two steps again, as at the
    // save, but with another text. Counting steps alone would clear the flag wrongly.
    add("Three");
    document.undo();
    EXPECT_TRUE(document.DataChanged());
    document.redo();
    EXPECT_TRUE(document.DataChanged());
}

TEST_F(UndoAndSave, TheClosingLineOfASaveGoesWithTheLastStep) {
    const std::string unclosed = "#" + kAlpha + "\r\n\"Health\r\n80000000 0001";
    open(unclosed);
    add("One");
    const std::string added = document.dbcontent();
    save();
    EXPECT_EQ(files.files.at("/db/codelist.inf"), document.dbcontent());
    EXPECT_TRUE(document.dbcontent().ends_with("\r\n.end\r\n"));
    // One undo takes back both the cheat and the closing line the save added, down to the text
    // without its last line end.
    document.undo();
    EXPECT_EQ(document.dbcontent(), unclosed);
    document.redo();
    EXPECT_EQ(document.dbcontent(), files.files.at("/db/codelist.inf"));
    EXPECT_FALSE(document.DataChanged());
    // Redo leads to the saved text, not to the one right after the edit, which had no closing line
    // yet.
    EXPECT_NE(document.dbcontent(), added);
}

TEST_F(UndoAndSave, ASaveThatClosesTheTextEndsTheStepsThatCouldBeRedone) {
    open("#" + kAlpha + "\r\n\"Health\r\n");
    add("One");
    document.undo();
    // No step is done at this point, so the closing line has none to go with. It becomes part of
    // the starting text instead, and "One", which was made on the unclosed text, can no longer be
    // redone.
    save();
    EXPECT_EQ(document.dbcontent(), "#" + kAlpha + "\r\n\"Health\r\n.end\r\n");
    EXPECT_FALSE(document.redo());
    EXPECT_FALSE(document.undo()) << "the closed text is where the history starts";
}

TEST_F(UndoAndSave, OpeningAndTheFavouritesSwitchStartANewHistory) {
    open(kText);
    add("One");
    ASSERT_TRUE(document.load("/db/codelist.inf").ok);
    EXPECT_EQ(document.history().undoSteps() + document.history().redoSteps(), 0u);

    add("Two");
    files.addFile("/db/favorites.inf", kText);
    ASSERT_FALSE(SwitchToFavorites(document, "/db/favorites.inf", [&] {
                     return document.SaveDatabase("/db/codelist.inf").saved();
                 }).failed);
    EXPECT_EQ(document.history().undoSteps() + document.history().redoSteps(), 0u);
    EXPECT_FALSE(document.DataChanged());
}

TEST(UndoHistory, HoldsWhatChangedAndNotTheText) {
    std::string block = "#" + kAlpha + "\r\n";
    for (int i = 0; i < 5000; ++i) {
        block += "\"Cheat " + std::to_string(i) + "\r\n80000000 0001\r\n";
    }
    std::string games;
    // Counted down, so that the sort has to move the games.
    for (int i = 2000; i > 0; --i) {
        games += "#Game " + std::to_string(i) + "#SLUS-00000\r\n\"Lives\r\n80000000 0009\r\n";
    }
    Document document;
    document.loadText(block + games + ".end\r\n");
    document.FillCheats(kAlpha, 2001);
    SaveNewCheat(document, cheat("Cheat 2500"), 2001); // in the place of the entry of that name
    SaveNewCheat(document, cheat("New"), 2001);        // at the end of the block
    RemoveCheat(document, kAlpha, "Cheat 10");
    // The three steps together stay under 4096 bytes while the block was built with 138909, so
    // none of them can hold a copy of it.
    EXPECT_LT(document.history().bytes(), 4096u) << "the block is " << block.size() << " bytes";

    const std::size_t edits = document.history().bytes();
    document.SortGames();
    EXPECT_LT(document.history().bytes() - edits, document.dbcontent().size() / 4);
    const std::string sorted = document.dbcontent();
    document.undo();
    document.redo();
    EXPECT_EQ(document.dbcontent(), sorted);
}

// Games of `cheats` entries each, named "<prefix> <number>", in descending order.
std::string gamesOf(const std::string& prefix, int games, int cheats) {
    std::string text;
    for (int i = games; i > 0; --i) {
        text += "#" + prefix + " " + std::to_string(i) + "#SLUS-00000\r\n";
        for (int c = 0; c < cheats; ++c) {
            text += "\"Cheat " + std::to_string(c) + "\r\n80000000 0001\r\n";
        }
    }
    return text;
}

TEST(UndoHistory, AMergeHoldsTheBlocksItReplacedAndNoneOfTheMergedFile) {
    const std::string open = gamesOf("Game", 100, 3) + ".end\r\n";
    const std::string merged = "#Game 1#SLUS-00000\r\n\"Other\r\n80000000 0002\r\n" + gamesOf("New", 2000, 3);
    Document document;
    document.loadText(open);
    ASSERT_TRUE(document.MergeDatabase(merged));
    const std::string done = document.dbcontent();
    // `merged` has 192936 bytes, so the limit is 19293: room for the replaced Game 1, but not for
    // the 2000 new games.
    EXPECT_LT(document.history().bytes(), merged.size() / 10);
    document.undo();
    EXPECT_EQ(document.dbcontent(), open);
    // Now the history has to hold the merged games for the redo. The limit is 192936 + 4799 =
    // 197735 bytes; with the 9598 bytes of the open text kept as well it would be 202534.
    EXPECT_LT(document.history().bytes(), merged.size() + open.size() / 2) << "the merged games, not the open text";
    document.redo();
    EXPECT_EQ(document.dbcontent(), done);
    EXPECT_LT(document.history().bytes(), merged.size() / 10);
}

// A database of several megabytes, as loaded, sorted or taken back to: a store edits its text where it
// is instead of moving the whole text into larger memory.
TEST(UndoHistory, AStoreEditsALargeTextInPlaceAfterLoadingSortingAndUndoing) {
    const test::TempDirectory folder;
    const std::filesystem::path file = folder.write("codelist.inf", gamesOf("Game", 10000, 40) + ".end\r\n");
    Document document;
    ASSERT_TRUE(document.load(file).ok);
    const auto storeInPlace = [&](const char* after) {
        document.FillCheats("Game 1#SLUS-00000", 10000);
        // An address, not a text: if it is the same after the store, the string was edited in the
        // memory it already had. FillGames() runs before the comparison, so it must not move the
        // text either.
        const char* text = document.dbcontent().data();
        CheatFields fields = cheat("Stored", "Game 1", "SLUS-00000");
        ASSERT_TRUE(SaveNewCheat(document, fields, 10000).added.stored) << after;
        document.FillGames("");
        EXPECT_EQ(document.dbcontent().data(), text) << after;
    };
    storeInPlace("loading");
    ASSERT_TRUE(document.SortGames());
    storeInPlace("Sort Games");
    // The first undo takes back the store made after the sort, the second the sort itself; the
    // store made after loading stays.
    document.undo();
    document.undo();
    storeInPlace("the undo of Sort Games");
}

TEST(UndoHistory, ABudgetForgetsTheOldestStepsButKeepsTheLastAndTheUndone) {
    Document document;
    document.loadText(kText);
    for (const char* name : {"One", "Two", "Three", "Four"}) {
        SaveNewCheat(document, cheat(name), 2);
    }
    document.undo(); // "Four" can be redone
    const std::string now = document.dbcontent();
    // Both sizes are taken before anything is forgotten, to set a limit that fits exactly "Three"
    // and "Four".
    const std::size_t lastStep = document.history().nextUndo()->bytes();
    const std::size_t undone = document.history().nextRedo()->bytes();

    EXPECT_EQ(document.limitHistory(document.history().bytes()), 0u);
    // The result is the number of steps forgotten, here "One" and "Two", the oldest. Their edits
    // stay in the text and can just not be undone any more.
    EXPECT_EQ(document.limitHistory(lastStep + undone), 2u);
    EXPECT_EQ(document.history().undoSteps(), 1u);
    EXPECT_EQ(document.history().nextUndo()->name.text(), "Add Cheat Three");
    EXPECT_EQ(document.limitHistory(0), 0u) << "the last step done stays";
    ASSERT_TRUE(document.redo());
    ASSERT_TRUE(document.undo());
    ASSERT_TRUE(document.undo());
    EXPECT_FALSE(document.undo());
    // The loaded text cannot be reached again, so the text is never again the saved one.
    EXPECT_TRUE(document.DataChanged());
    EXPECT_NE(document.dbcontent(), now);
}

} // namespace
} // namespace kiv
