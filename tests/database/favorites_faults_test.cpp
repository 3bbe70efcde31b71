// Add to Favorites and the favourites switch when the disk or the file system lets them down: both
// databases stay as they were on disk, the user is told why, and the open document keeps every edit.

#include "database/favorites.h"
#include "support/memory_file_system.h"
#include "support/write_faults.h"

#include <gtest/gtest.h>

#include <optional>

namespace kiv {
namespace {

namespace fs = std::filesystem;

const fs::path kProgram = "/program";
const fs::path kMain = kProgram / "codelist.inf";
const fs::path kFavourites = kProgram / kFavoritesFileName;
// The switch parks the main database under this name while the two files trade places, so finding
// it afterwards means a swap was left half done.
const fs::path kBackup = kProgram / "codelist.inf.bak";

const std::string kMainText = "#Alpha#SLUS-00001\r\n\"Health\r\n80000000 0001\r\n.end\r\n";
const std::string kFavouritesText = "#Beta#SLES-00002\r\n\"Money\r\n80000000 0002\r\n.end\r\n";
// The game copy after EditedMain's edit: the Alpha block with the new cheat behind the old one.
// The closing `.end` line belongs to the database and not to a game, so only kEditedText has it.
const std::string kEditedBlock = "#Alpha#SLUS-00001\r\n\"Health\r\n80000000 0001\r\n\"Ammo\r\n80000002 0003\r\n";
const std::string kEditedText = kEditedBlock + ".end\r\n";

// The main database loaded, its game checked out and given a new cheat, as the window's Add does.
struct EditedMain {
    // Declared before `document`, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the file system outlives the document.
    test::MemoryFileSystem files;
    Document document{files};

    explicit EditedMain(bool withFavourites) {
        files.addFile(kMain, kMainText);
        if (withFavourites) {
            files.addFile(kFavourites, kFavouritesText);
        }
        EXPECT_TRUE(document.load(kMain).ok);
        document.fillCheats("Alpha#SLUS-00001", 1);
        // An offset at the end of the copy and a length of 0 replace nothing, so the cheat is
        // appended. It lives in the copy alone; text() stays kMainText until something checks the
        // copy in.
        document.replaceInCopy(document.gameCopy().size(), 0, "\"Ammo\r\n80000002 0003\r\n");
        document.markChanged();
    }

    std::optional<std::string> file(const fs::path& path) const { return files.contentOf(path); }
};

TEST(FavoritesFaults, AFailedAddLeavesTheFavouritesAsTheyWereAndTheDocumentUntouched) {
    for (const test::WriteFault& fault : test::kWriteFaults) {
        for (const bool withFavourites : {true, false}) {
            SCOPED_TRACE(std::string(fault.what) + (withFavourites ? ", favourites exist" : ", no favourites"));
            EditedMain main(withFavourites);
            fault.injectInto(main.files, kProgram);

            const FavoritesOutcome outcome = addToFavorites(main.document, kFavourites);
            EXPECT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.message, kFavourites.string() + " couldn't be saved.\r\n" + fault.reason);
            // A removed folder takes the favourites along, so no file is expected then; under the
            // other faults the old text must still be there unchanged.
            const bool folderKept = fault.folder != test::WriteFault::Folder::Removed;
            const std::optional<std::string> before =
                withFavourites && folderKept ? std::optional<std::string>(kFavouritesText) : std::nullopt;
            EXPECT_EQ(main.file(kFavourites), before);
            // The add takes the block from the game copy without checking it in: the edit is still
            // in the copy, the text is still the loaded one, and the document still counts as
            // modified.
            EXPECT_EQ(main.document.gameCopy(), kEditedBlock);
            EXPECT_EQ(main.document.text(), kMainText);
            EXPECT_TRUE(main.document.modified());

            fault.clearFrom(main.files, kProgram);
            EXPECT_FALSE(addToFavorites(main.document, kFavourites).failed);
            // Repeating the add on the same document shows that the failed try lost nothing. With
            // the favourites kept, the block lands in front of #Beta; with none, the file is the
            // block and a new `.end` line.
            EXPECT_EQ(main.file(kFavourites), kEditedBlock + before.value_or(".end\r\n"));
        }
    }
}

// Another program changing either database (a kivdb import into it, say) holds the swap off: it is
// refused, and nothing moves; the swap itself holds both files.
TEST(FavoritesFaults, TheSwitchHoldsBothFilesAndRefusesWhileAnotherProgramHoldsEither) {
    for (const fs::path& held : {kMain, kFavourites}) {
        SCOPED_TRACE(held.string());
        EditedMain main(true);
        // Saving puts the edit on disk first, so kMain holds kEditedText from here on and a
        // refusal below cannot stem from unsaved changes.
        ASSERT_TRUE(main.document.saveDatabase(kMain).saved());
        main.files.lockedElsewhere = {held};
        const SwitchOutcome refused = switchToFavorites(main.document, kFavourites, [] { return true; });
        EXPECT_TRUE(refused.failed);
        EXPECT_EQ(refused.message,
                  "Cannot switch to favorites.\r\n" + held.string() + ": " + std::string(kHeldElsewhere));
        EXPECT_EQ(main.file(kMain), kEditedText);
        EXPECT_EQ(main.file(kFavourites), kFavouritesText);
        EXPECT_EQ(main.document.file(), kMain);
        EXPECT_TRUE(main.files.locksAtRenames.empty());

        const FavoritesOutcome added = addToFavorites(main.document, kFavourites);
        // An add needs the favourites but not the main database: it goes through while kMain is
        // held and fails while kFavourites is.
        EXPECT_EQ(added.failed, held == kFavourites);

        main.files.lockedElsewhere.clear();
        ASSERT_FALSE(switchToFavorites(main.document, kFavourites, [] { return true; }).failed);
        // Parentheses, not braces: three elements of value 2. A swap takes three renames, and both
        // files must be locked at each of them.
        EXPECT_EQ(main.files.locksAtRenames, std::vector<std::size_t>(3, 2));
    }
}

TEST(FavoritesFaults, AddReadsTheFavouritesAnewEachTime) {
    EditedMain main(true);
    ASSERT_FALSE(addToFavorites(main.document, kFavourites).failed);
    // Changed by another program: the change is kept.
    main.files.files[kFavourites] = "; mine\r\n" + kFavouritesText;
    ASSERT_FALSE(addToFavorites(main.document, kFavourites).failed);
    // The other program's text replaced the file, and with it the block of the first add, so the
    // block appears once: behind the leading comment line and in front of #Beta.
    EXPECT_EQ(main.file(kFavourites), "; mine\r\n" + kEditedBlock + kFavouritesText);
    // Deleted meanwhile: made anew.
    main.files.files.erase(kFavourites);
    ASSERT_FALSE(addToFavorites(main.document, kFavourites).failed);
    EXPECT_EQ(main.file(kFavourites), kEditedText);
}

// The message a failed switch leaves for the user: the save's own, or the switch's.
struct SwitchMessages {
    std::string save;
    std::string switching;
};

// The order of the checks follows the order of the switch: save the edits, make sure there are
// favourites, then rename. The first step that the fault breaks decides the message.
SwitchMessages expectedMessages(const test::WriteFault& fault, bool edited, bool withFavourites) {
    const std::string reason = fault.reason;
    if (edited) {
        // A modified document is saved before anything else, and each fault breaks that save. The
        // switch then stops without a message of its own, since the save has already told the
        // user.
        return {kMain.string() + " couldn't be saved.\r\n" + reason, {}};
    }
    // Without favourites the switch has to write an empty database first, so it fails on a write
    // and not on a rename. A removed folder leads to the same step because the favourites went
    // with it.
    if (!withFavourites || fault.folder == test::WriteFault::Folder::Removed) {
        return {{}, "Cannot switch to favorites.\r\n" + kFavourites.string() + " couldn't be saved.\r\n" + reason};
    }
    if (fault.fault == test::MemoryFileSystem::Fault::WriteFailsHalfWay ||
        fault.fault == test::MemoryFileSystem::Fault::DiskFull) {
        return {}; // renames write nothing: the switch works
    }
    // The remaining faults deny the renames, and moving the main database to its backup name is
    // the first of the three.
    return {{},
            "Cannot switch to favorites.\r\n" + kMain.string() + " couldn't be renamed to " + kBackup.string() +
                ".\r\nPermission denied"};
}

TEST(FavoritesFaults, ASwitchThatCannotWriteOrRenameStopsWithBothDatabasesWhereTheyWere) {
    for (const test::WriteFault& fault : test::kWriteFaults) {
        for (const bool edited : {true, false}) {
            for (const bool withFavourites : {true, false}) {
                SCOPED_TRACE(std::string(fault.what) + (edited ? ", edited" : ", saved") +
                             (withFavourites ? ", favourites exist" : ", no favourites"));
                EditedMain main(withFavourites);
                if (!edited) {
                    main.document.fillGames(""); // checks the edit in
                    ASSERT_TRUE(main.document.saveDatabase(kMain).saved());
                }
                // Taken before the fault is injected, as a removed folder would leave nothing to
                // read. It is kMainText in the edited runs and kEditedText in the saved ones.
                const std::string mainOnDisk = *main.file(kMain);
                fault.injectInto(main.files, kProgram);

                // The switch outcome doesn't repeat why a save failed, so the callback keeps that
                // message here. It stays empty when the switch has no need to save.
                std::string saveMessage;
                const SwitchOutcome outcome = switchToFavorites(main.document, kFavourites, [&] {
                    const SaveOutcome saved = main.document.saveDatabase(main.document.file());
                    saveMessage = saved.message();
                    return saved.saved();
                });
                const SwitchMessages expected = expectedMessages(fault, edited, withFavourites);
                EXPECT_EQ(saveMessage, expected.save);
                EXPECT_EQ(outcome.message, expected.switching);
                EXPECT_EQ(main.file(kBackup), std::nullopt);
                if (!outcome.failed) {
                    // Reached only where no message was expected: a saved document, existing
                    // favourites and a fault that hits writes but not renames.
                    EXPECT_TRUE(expected.save.empty() && expected.switching.empty());
                    EXPECT_EQ(main.file(kFavourites), mainOnDisk);
                    EXPECT_EQ(main.document.text(), kFavouritesText);
                    continue;
                }
                EXPECT_FALSE(outcome.reloaded);
                if (fault.folder != test::WriteFault::Folder::Removed) {
                    EXPECT_EQ(main.file(kMain), mainOnDisk);
                    EXPECT_EQ(main.file(kFavourites),
                              withFavourites ? std::optional<std::string>(kFavouritesText) : std::nullopt);
                }
                EXPECT_EQ(main.document.file(), kMain);
                // Both runs end with the edit in the text, but by different ways: the failed save
                // checked the copy in, while fillGames did so in the saved runs. Only after the
                // failed save is the game still checked out and the document modified.
                EXPECT_EQ(main.document.text(), kEditedText);
                EXPECT_EQ(main.document.gameCopy(), edited ? kEditedBlock : "");
                EXPECT_EQ(main.document.modified(), edited);

                // Once the disk works again, the same switch takes the edits along.
                fault.clearFrom(main.files, kProgram);
                if (!main.file(kMain)) {
                    // The removed folder took the database along: saving puts it back.
                    ASSERT_TRUE(main.document.saveDatabase(kMain).saved());
                }
                ASSERT_FALSE(switchToFavorites(main.document, kFavourites, [&] {
                                 return main.document.saveDatabase(main.document.file()).saved();
                             }).failed);
                EXPECT_EQ(main.file(kFavourites), kEditedText);
            }
        }
    }
}

TEST(FavoritesFaults, AnOpenDatabaseDeletedSinceLoadingIsReportedAndCanStillBeSaved) {
    EditedMain main(true);
    main.document.fillGames("");
    ASSERT_TRUE(main.document.saveDatabase(kMain).saved());
    main.files.files.erase(kMain);

    // The comma expression records a test failure and yields false. The document has no unsaved
    // changes, so the switch must not ask for a save, even though its file is gone.
    const SwitchOutcome outcome = switchToFavorites(main.document, kFavourites, [] { return ADD_FAILURE(), false; });
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message, "Cannot switch to favorites.\r\n" + kMain.string() + " couldn't be renamed to " +
                                   kBackup.string() + ".\r\nNo such file or directory");
    EXPECT_EQ(main.file(kFavourites), kFavouritesText);
    EXPECT_EQ(main.document.text(), kEditedText);
    // The text is still in memory, so saving makes the deleted file anew.
    ASSERT_TRUE(main.document.saveDatabase(main.document.file()).saved());
    EXPECT_EQ(main.file(kMain), kEditedText);
}

TEST(FavoritesFaults, AnOpenDatabaseChangedSinceLoadingIsSwappedAsItLiesOnDisk) {
    EditedMain main(true);
    ASSERT_TRUE(main.document.load(kMain).ok); // the edit is dropped, as No to the save question does
    main.files.files[kMain] = "; changed elsewhere\r\n" + kMainText;
    ASSERT_FALSE(switchToFavorites(main.document, kFavourites, [] { return ADD_FAILURE(), false; }).failed);
    // The renames move the file as it is: the line added elsewhere travels along, although the
    // document never loaded it.
    EXPECT_EQ(main.file(kFavourites), "; changed elsewhere\r\n" + kMainText);
    EXPECT_EQ(main.document.text(), kFavouritesText);
}

} // namespace
} // namespace kiv
