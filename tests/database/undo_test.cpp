/*
 * Drives a Document through edits, saves, undos and redos and compares its text, its modified flag
 * and its history after each move. The edits go through free functions such as saveNewCheat and
 * removeCheat or through Document methods, and each change that takes effect is expected to leave
 * one step. An undo moves that step to the redo side and a redo moves it back, while a new step
 * drops what could be redone. The tests with the fixture add a file system in memory, to tie the
 * history to what was last saved. The UndoHistory tests bound the memory that steps take and check
 * that large texts are edited where they lie.
 */
#include "cheats/cheat_fields.h"
#include "database/cheat_edits.h"
#include "database/document.h"
#include "database/favorites.h"
#include "database/game_rename.h"
#include "database/game_text.h"
#include "database/import_store.h"
#include "support/memory_file_system.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <functional>

namespace kiv {
namespace {

// A game's key is its header line without the leading '#', name and id together. It is defined
// before kText because kText is built from it.
const std::string kAlpha = "Alpha#SLUS-00001";
// Beta stands before Alpha, so that sorting has something to change, and the lead comment and the
// closing line must survive each undo too.
const std::string kText = "; lead\r\n#Beta#SLES-00002\r\n\"Money\r\n80000000 0002\r\n#" + kAlpha +
                          "\r\n\"Health\r\n80000000 0001\r\n.end\r\n";

// The codes differ from those in kText, so storing under an existing description still changes the
// text.
CheatFields cheat(std::string description, std::string gameName = "Alpha", std::string gameId = "SLUS-00001") {
    CheatFields fields;
    fields.gameName = std::move(gameName);
    fields.gameId = std::move(gameId);
    fields.description = std::move(description);
    fields.codes = "80000000 0003";
    return fields;
}

// Each case runs one action on a freshly loaded text, then undoes and redoes it. The step's name
// must be the same in all three states, while the place to show depends on the direction.
TEST(Undo, EachActionIsOneStepNamedForTheMenuWithThePlacesToShow) {
    struct Case {
        std::function<void(Document&)> act;
        std::string name;
        // The place an undo reports, then the place a redo reports. For the rename these are the
        // old key and the new one, and an empty place means there is no single game to show.
        StepPlace before, after;
    };
    // Two cases differ only in the game: "Alpha" exists, so the step is named for the cheat, while
    // "Zed" does not, so storing its first cheat is named as adding a game.
    const std::vector<Case> cases = {
        {[](Document& d) { saveNewCheat(d, cheat("Max Ammo"), 2); },
         "Add Cheat Max Ammo",
         {kAlpha, "Max Ammo"},
         {kAlpha, "Max Ammo"}},
        {[](Document& d) { saveNewCheat(d, cheat("Max Ammo", "Zed", "SLUS-00009"), 2); },
         "Add Game Zed",
         {"Zed#SLUS-00009", "Max Ammo"},
         {"Zed#SLUS-00009", "Max Ammo"}},
        {[](Document& d) { updateCheat(d, kAlpha, "Health", cheat("Full Health"), 2); },
         "Update Cheat Health",
         {kAlpha, "Health"},
         {kAlpha, "Full Health"}},
        {[](Document& d) { removeCheat(d, kAlpha, "Health"); },
         "Remove Cheat Health",
         {kAlpha, "Health"},
         {kAlpha, ""}},
        {[](Document& d) { renameGame(d, kAlpha, "Omega#SLUS-00001"); },
         "Rename Game Alpha",
         {kAlpha, ""},
         {"Omega#SLUS-00001", ""}},
        {[](Document& d) { d.removeGame(kAlpha, "Alpha"); }, "Delete Game Alpha", {kAlpha, ""}, {}},
        {[](Document& d) { d.sortGames(); }, "Sort Games", {}, {}},
        {[](Document& d) { d.mergeDatabase("#Gamma#SLUS-00003\r\n\"Lives\r\n80000000 0009\r\n"); },
         "Merge Database",
         {},
         {}},
        {[](Document& d) {
             // "Lives" is not yet in Alpha, so the import changes the text and must count as a
             // step.
             storeImportedCheats(d, {"Alpha", "SLUS-00001"}, {{"Lives", "80000000 0009\r\n"}}, 2);
         },
         "Import from HTML Alpha",
         {kAlpha, ""},
         {kAlpha, ""}},
        {[](Document& d) { applyGameText(d, "#Alpha#SLUS-00011\r\n\"Health\r\n"); },
         "Edit Game Text Alpha",
         {kAlpha, ""},
         {"Alpha#SLUS-00011", ""}},
    };
    for (const Case& c : cases) {
        Document document;
        document.loadText(kText);
        // The game's cheats are filled before the action, as they would be with the game open;
        // after the undo gameCopy() must be empty.
        document.fillCheats(kAlpha, 2);
        c.act(document);
        const std::string edited = document.text();
        // Without this check an action that did nothing would pass the later comparison with
        // kText.
        ASSERT_NE(edited, kText) << c.name;
        // Exactly one step, however many places in the text the action touched. The assertion also
        // guards the dereference of nextUndo() below.
        ASSERT_EQ(document.history().undoSteps(), 1u) << c.name;
        EXPECT_EQ(document.history().nextUndo()->name.text(), c.name);

        const std::optional<ShownStep> undone = document.undo();
        ASSERT_TRUE(undone) << c.name;
        EXPECT_EQ(undone->name.text(), c.name);
        EXPECT_EQ(undone->place.gameKey, c.before.gameKey) << c.name;
        EXPECT_EQ(undone->place.cheatName, c.before.cheatName) << c.name;
        EXPECT_EQ(document.text(), kText) << c.name;
        // The loaded text counts as the saved one, so returning to it clears the flag.
        EXPECT_FALSE(document.modified()) << c.name;
        EXPECT_TRUE(document.gameCopy().empty()) << c.name;
        EXPECT_EQ(document.history().nextRedo()->name.text(), c.name);

        const std::optional<ShownStep> redone = document.redo();
        ASSERT_TRUE(redone) << c.name;
        EXPECT_EQ(redone->place.gameKey, c.after.gameKey) << c.name;
        EXPECT_EQ(redone->place.cheatName, c.after.cheatName) << c.name;
        EXPECT_EQ(document.text(), edited) << c.name;
        EXPECT_TRUE(document.modified()) << c.name;
    }
}

// Actions that find nothing to do must not leave an empty step, which would make an undo seem to
// have no effect.
TEST(Undo, WhatChangesNothingIsNoStep) {
    Document document;
    document.loadText(kText);
    document.fillCheats(kAlpha, 2);
    document.fillGames("");
    removeCheat(document, kAlpha, "No such cheat");
    EXPECT_FALSE(document.removeGame("Nobody#", "Nobody"));
    // Merging the text into itself brings nothing new, so this too leaves no step.
    document.mergeDatabase(kText);
    EXPECT_EQ(document.history().undoSteps(), 0u);
    EXPECT_FALSE(document.undo());
    EXPECT_FALSE(document.redo());
    EXPECT_EQ(document.text(), kText);
}

// The document works on the file system in memory, so `files` is declared first: it is built
// before the document and destroyed after it.
class UndoAndSave : public ::testing::Test {
protected:
    // A failed assertion here leaves only this helper, not the test that called it.
    void open(const std::string& text) {
        files.addFile("/db/codelist.inf", text);
        ASSERT_TRUE(document.load("/db/codelist.inf").ok);
        document.fillCheats(kAlpha, 2);
    }
    void save() { ASSERT_TRUE(document.saveDatabase("/db/codelist.inf").saved()); }
    void add(const std::string& description) { saveNewCheat(document, cheat(description), 2); }

    test::MemoryFileSystem files;
    Document document{files};
};

// The flag follows the text last saved, not the one loaded. With One and Two added and saved, one
// undo and also the second, which is back at kText, count as modified; only after both redos is it
// clear again.
TEST_F(UndoAndSave, TheModifiedFlagIsClearExactlyAtTheSavedText) {
    open(kText);
    add("One");
    add("Two");
    save();
    const std::string saved = document.text();
    document.undo();
    EXPECT_TRUE(document.modified());
    document.undo();
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(document.text(), kText);
    document.redo();
    document.redo();
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.text(), saved);

    // A new step after undoing past the save: the saved text can no longer come back.
    document.undo();
    // The document stands at One, and adding Three drops the redo of Two. The saved text had One
    // and Two, so neither the undo to One nor the redo of Three reaches it.
    add("Three");
    document.undo();
    EXPECT_TRUE(document.modified());
    document.redo();
    EXPECT_TRUE(document.modified());
}

// Saving appends the missing line break and ".end" to the text itself. That must not become a step
// of its own: it joins the last step done, so one undo takes away both the cheat and the closing
// line.
TEST_F(UndoAndSave, TheClosingLineOfASaveGoesWithTheLastStep) {
    const std::string unclosed = "#" + kAlpha + "\r\n\"Health\r\n80000000 0001";
    open(unclosed);
    add("One");
    const std::string added = document.text();
    save();
    EXPECT_EQ(files.files.at("/db/codelist.inf"), document.text());
    EXPECT_TRUE(document.text().ends_with("\r\n.end\r\n"));
    document.undo();
    EXPECT_EQ(document.text(), unclosed);
    document.redo();
    EXPECT_EQ(document.text(), files.files.at("/db/codelist.inf"));
    EXPECT_FALSE(document.modified());
    // The redo gives the text as saved, with its closing line, not the text as it was right after
    // the edit.
    EXPECT_NE(document.text(), added);
}

// With One undone, no done step is left to take the closing line. The closed text becomes the new
// start of the history, and the step that could be redone is dropped.
TEST_F(UndoAndSave, ASaveThatClosesTheTextEndsTheStepsThatCouldBeRedone) {
    open("#" + kAlpha + "\r\n\"Health\r\n");
    add("One");
    document.undo();
    save();
    EXPECT_EQ(document.text(), "#" + kAlpha + "\r\n\"Health\r\n.end\r\n");
    EXPECT_FALSE(document.redo());
    EXPECT_FALSE(document.undo()) << "the closed text is where the history starts";
}

TEST_F(UndoAndSave, OpeningAndTheFavouritesSwitchStartANewHistory) {
    open(kText);
    add("One");
    ASSERT_TRUE(document.load("/db/codelist.inf").ok);
    // The sum is zero only when both sides are empty.
    EXPECT_EQ(document.history().undoSteps() + document.history().redoSteps(), 0u);

    add("Two");
    files.addFile("/db/favorites.inf", kText);
    // The document has an unsaved step here, so the switch is given a way to save it before the
    // other file is opened.
    ASSERT_FALSE(switchToFavorites(document, "/db/favorites.inf", [&] {
                     return document.saveDatabase("/db/codelist.inf").saved();
                 }).failed);
    EXPECT_EQ(document.history().undoSteps() + document.history().redoSteps(), 0u);
    EXPECT_FALSE(document.modified());
}

// Guards the size of the steps: an edit in a large game must cost about what it changed. The block
// here is 138,909 bytes, so a single copy of it would break the limit of 4096.
TEST(UndoHistory, HoldsWhatChangedAndNotTheText) {
    std::string block = "#" + kAlpha + "\r\n";
    for (int i = 0; i < 5000; ++i) {
        block += "\"Cheat " + std::to_string(i) + "\r\n80000000 0001\r\n";
    }
    std::string games;
    // Counting down gives the sort later on games to move.
    for (int i = 2000; i > 0; --i) {
        games += "#Game " + std::to_string(i) + "#SLUS-00000\r\n\"Lives\r\n80000000 0009\r\n";
    }
    Document document;
    document.loadText(block + games + ".end\r\n");
    document.fillCheats(kAlpha, 2001);
    saveNewCheat(document, cheat("Cheat 2500"), 2001); // in the place of the entry of that name
    saveNewCheat(document, cheat("New"), 2001);        // at the end of the block
    removeCheat(document, kAlpha, "Cheat 10");
    EXPECT_LT(document.history().bytes(), 4096u) << "the block is " << block.size() << " bytes";

    // The cost of the sort is measured apart from the three edits before it.
    const std::size_t edits = document.history().bytes();
    document.sortGames();
    EXPECT_LT(document.history().bytes() - edits, document.text().size() / 4);
    const std::string sorted = document.text();
    document.undo();
    document.redo();
    EXPECT_EQ(document.text(), sorted);
}

// Games of `cheats` entries each, named "<prefix> <number>", in descending order.
std::string gamesOf(const std::string& prefix, int games, int cheats) {
    // No closing line is added, so results can be joined and the caller puts ".end" last.
    std::string text;
    for (int i = games; i > 0; --i) {
        text += "#" + prefix + " " + std::to_string(i) + "#SLUS-00000\r\n";
        for (int c = 0; c < cheats; ++c) {
            text += "\"Cheat " + std::to_string(c) + "\r\n80000000 0001\r\n";
        }
    }
    return text;
}

// The merged text is 192,936 bytes and the open one 9,598. While the merge is done, its games are
// in the document's text and the step may hold under a tenth of the merged size; once undone, the
// step must hold them for the redo, so the limit rises.
TEST(UndoHistory, AMergeHoldsTheBlocksItReplacedAndNoneOfTheMergedFile) {
    const std::string open = gamesOf("Game", 100, 3) + ".end\r\n";
    // "Game 1" is also in the open text, so the merge has to change an existing block besides
    // bringing 2000 new games.
    const std::string merged = "#Game 1#SLUS-00000\r\n\"Other\r\n80000000 0002\r\n" + gamesOf("New", 2000, 3);
    Document document;
    document.loadText(open);
    ASSERT_TRUE(document.mergeDatabase(merged));
    const std::string done = document.text();
    EXPECT_LT(document.history().bytes(), merged.size() / 10);
    document.undo();
    EXPECT_EQ(document.text(), open);
    EXPECT_LT(document.history().bytes(), merged.size() + open.size() / 2) << "the merged games, not the open text";
    document.redo();
    EXPECT_EQ(document.text(), done);
    EXPECT_LT(document.history().bytes(), merged.size() / 10);
}

// A database of several megabytes, as loaded, sorted or taken back to: a store edits its text where it
// is instead of moving the whole text into larger memory.
TEST(UndoHistory, AStoreEditsALargeTextInPlaceAfterLoadingSortingAndUndoing) {
    const test::TempDirectory folder;
    const std::filesystem::path file = folder.write("codelist.inf", gamesOf("Game", 10000, 40) + ".end\r\n");
    Document document;
    ASSERT_TRUE(document.load(file).ok);
    // An unchanged data() address shows that the text was not moved to other memory. The text is
    // about 10.5 million bytes, so a move would copy all of it.
    const auto storeInPlace = [&](const char* after) {
        document.fillCheats("Game 1#SLUS-00000", 10000);
        const char* text = document.text().data();
        CheatFields fields = cheat("Stored", "Game 1", "SLUS-00000");
        ASSERT_TRUE(saveNewCheat(document, fields, 10000).added.stored) << after;
        // The address is compared after the list is filled as well, so that must not move the text
        // either.
        document.fillGames("");
        EXPECT_EQ(document.text().data(), text) << after;
    };
    storeInPlace("loading");
    ASSERT_TRUE(document.sortGames());
    storeInPlace("Sort Games");
    document.undo();
    document.undo();
    storeInPlace("the undo of Sort Games");
}

TEST(UndoHistory, ABudgetForgetsTheOldestStepsButKeepsTheLastAndTheUndone) {
    Document document;
    document.loadText(kText);
    for (const char* name : {"One", "Two", "Three", "Four"}) {
        saveNewCheat(document, cheat(name), 2);
    }
    document.undo(); // "Four" can be redone
    const std::string now = document.text();
    // The sizes of Three, the last step done, and Four, the only one undone, together make the
    // smallest budget that fits both.
    const std::size_t lastStep = document.history().nextUndo()->bytes();
    const std::size_t undone = document.history().nextRedo()->bytes();

    // The return value is the number of steps forgotten; a budget equal to the present size
    // forgets none.
    EXPECT_EQ(document.limitHistory(document.history().bytes()), 0u);
    // One and Two go, oldest first, and Three remains.
    EXPECT_EQ(document.limitHistory(lastStep + undone), 2u);
    EXPECT_EQ(document.history().undoSteps(), 1u);
    EXPECT_EQ(document.history().nextUndo()->name.text(), "Add Cheat Three");
    EXPECT_EQ(document.limitHistory(0), 0u) << "the last step done stays";
    // Four can still be redone after the tightest budget. Undoing Four and Three then uses up the
    // history, and the text still holds One and Two.
    ASSERT_TRUE(document.redo());
    ASSERT_TRUE(document.undo());
    ASSERT_TRUE(document.undo());
    EXPECT_FALSE(document.undo());
    // The loaded text cannot be reached again, so the text is never again the saved one.
    EXPECT_TRUE(document.modified());
    // `now` was taken with Three in place, which has since been undone.
    EXPECT_NE(document.text(), now);
}

} // namespace
} // namespace kiv
