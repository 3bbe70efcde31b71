/*
 * Runs the add and the switch on real files in a temporary folder, through a file layer that can
 * fail chosen renames and reads. Most tests open a main database with openMain, put a block
 * straight into the game copy or favourites on disk, call one of the two functions, and compare
 * the files byte for byte. A switch is three renames: main to `.bak`, favourites to main, `.bak`
 * to favourites. When one fails, the finished ones are undone by further renames, which count on
 * in the same sequence, so a test picks the failing step by its number.
 */
#include "database/favorites.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace kiv {
namespace {

namespace fs = std::filesystem;

// The real file layer, except that chosen renames (counted from 1) and reads of chosen files fail.
class FaultyFileSystem final : public FileSystem {
public:
    std::set<int> failingRenames;
    // Compared as paths are spelled, so a test must insert the very path the code under test will
    // read.
    std::set<fs::path> unreadable;
    // Counts the failed calls and the undo renames too. Tests that loop set it back to 0 so that
    // their numbers start at 1 again.
    int renames = 0;

    ReadResult readWholeFile(const fs::path& path) override {
        if (unreadable.count(path)) {
            return {false, {}, "Permission denied"};
        }
        return real().readWholeFile(path);
    }
    ReadResult readStart(const fs::path& path, std::size_t maxBytes) override {
        return real().readStart(path, maxBytes);
    }
    WriteResult replaceFile(const fs::path& path, std::string_view data) override {
        return real().replaceFile(path, data);
    }
    bool renameFile(const fs::path& from, const fs::path& to, std::string& error) override {
        // Counted before the lookup, so the first call is number 1. A chosen call returns here
        // with nothing moved on disk, as a real refused rename would.
        if (failingRenames.count(++renames)) {
            error = "Invalid cross-device link";
            return false;
        }
        return real().renameFile(from, to, error);
    }
    std::optional<std::uintmax_t> regularFileSize(const fs::path& path) override {
        return real().regularFileSize(path);
    }

private:
    static FileSystem& real() { return realFileSystem(); }
};

const std::string kMain = "; main\r\n#Alpha#SLUS-00001\r\n\"Health\r\n80000000 0001\r\n.end\r\n";
const std::string kFavourites = "#Beta#SLES-00002\r\n\"Money\r\n80000000 0002\r\n.end\r\n";

class Favorites : public ::testing::Test {
protected:
    // The folder is named after the seed and the test, so tests don't share files. Removing it
    // first clears what an interrupted run with the same name left behind.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("kiv-favorites-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        mainPath = folder / "codelist.inf";
        favoritesPath = folder / kFavoritesFileName;
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        // A read-only file cannot be removed on Windows.
        std::error_code ignored;
        // The error_code form doesn't throw when the file is missing, as it is after the test
        // whose undo fails: there the favourites are left under the main database's name.
        fs::permissions(favoritesPath, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(folder);
    }

    // Binary mode keeps CR LF as given on each platform. The temporary stream closes at the end of
    // the statement, so the data is in the file when the call returns.
    static void write(const fs::path& path, const std::string& data) { std::ofstream(path, std::ios::binary) << data; }
    // A missing file reads as an empty string, the same as an empty one; where the difference
    // counts, a test asks for existence, as backupExists does.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        return data.str();
    }
    // Writes the main file anew on each call, so a test may call it in a loop and start from kMain
    // every time.
    Document openMain() {
        write(mainPath, kMain);
        Document document(fileSystem);
        EXPECT_TRUE(document.load(mainPath).ok);
        return document;
    }
    // `+=` appends to the name without a separator, which gives `codelist.inf.bak` beside the main
    // file; it changes a temporary copy, not mainPath.
    bool backupExists() const { return fs::exists(fs::path(mainPath) += ".bak"); }

    FaultyFileSystem fileSystem;
    fs::path folder, mainPath, favoritesPath;
};

TEST_F(Favorites, AddCreatesTheFileThenPutsEachNewBlockInFront) {
    Document document = openMain();
    // Fills the empty game copy directly, without checking a game out. An add takes whatever text
    // the copy holds, so the block needn't exist in the main database.
    document.replaceInCopy(0, document.gameCopy().size(), "#Alpha#SLUS-00001\r\n\"Edited\r\n");
    EXPECT_FALSE(addToFavorites(document, favoritesPath).failed);
    EXPECT_EQ(read(favoritesPath), "#Alpha#SLUS-00001\r\n\"Edited\r\n.end\r\n");

    const std::string other = "#Gamma#SCUS-00003\r\n";
    document.replaceInCopy(0, document.gameCopy().size(), other);
    EXPECT_FALSE(addToFavorites(document, favoritesPath).failed);
    EXPECT_FALSE(addToFavorites(document, favoritesPath).failed);
    // The newest block comes first, and adding the same game twice gives two blocks: nothing is
    // merged or replaced.
    EXPECT_EQ(read(favoritesPath), other + other + "#Alpha#SLUS-00001\r\n\"Edited\r\n.end\r\n");
    EXPECT_EQ(read(mainPath), kMain);
    // Neither replaceInCopy nor the add marks the document as changed; that takes markChanged.
    EXPECT_FALSE(document.modified());
}

TEST_F(Favorites, AddKeepsLeadingLinesOnTopAndDoesNothingWithoutACheckedOutGame) {
    Document document = openMain();
    write(favoritesPath, "; my favourites\r\n" + kFavourites);
    EXPECT_FALSE(addToFavorites(document, favoritesPath).failed); // nothing checked out
    EXPECT_EQ(read(favoritesPath), "; my favourites\r\n" + kFavourites);
    document.replaceInCopy(0, document.gameCopy().size(), "#Alpha#SLUS-00001\r\n");
    EXPECT_FALSE(addToFavorites(document, favoritesPath).failed);
    EXPECT_EQ(read(favoritesPath), "; my favourites\r\n#Alpha#SLUS-00001\r\n" + kFavourites);

    // A file without games gets the block in front of its closing line, even one without CR LF.
    write(favoritesPath, "; none yet\r\n.END");
    EXPECT_FALSE(addToFavorites(document, favoritesPath).failed);
    // The closing line keeps its spelling and gains the CR LF it lacked.
    EXPECT_EQ(read(favoritesPath), "; none yet\r\n#Alpha#SLUS-00001\r\n.END\r\n");
}

TEST_F(Favorites, AddReportsAFileItCannotReplaceAndLeavesItAlone) {
    Document document = openMain();
    document.replaceInCopy(0, document.gameCopy().size(), "#Alpha#SLUS-00001\r\n");
    write(favoritesPath, kFavourites);
    // The file can still be read, so the add gets as far as replacing it and fails there.
    fs::permissions(favoritesPath, fs::perms::owner_read);
    const FavoritesOutcome outcome = addToFavorites(document, favoritesPath);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message, "Cannot replace " + favoritesPath.string() + "\r\nIt is marked read-only");
    EXPECT_EQ(read(favoritesPath), kFavourites);

    // Now the read fails first, so the message changes from the replacement to the read, although
    // the file is still read-only.
    fileSystem.unreadable.insert(favoritesPath);
    EXPECT_EQ(addToFavorites(document, favoritesPath).message,
              favoritesPath.string() + " couldn't be read.\r\nPermission denied");
}

TEST_F(Favorites, SwitchTwiceReturnsBothFiles) {
    Document document = openMain();
    write(favoritesPath, kFavourites);
    // For switches that have nothing to save: being called at all fails the test.
    const auto never = [] { return ADD_FAILURE(), false; };

    SwitchOutcome outcome = switchToFavorites(document, favoritesPath, never);
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(outcome.reloaded);
    // The document keeps its path while the contents behind it change, so the second switch is the
    // same three renames again and puts both texts back.
    EXPECT_EQ(document.file(), mainPath);
    EXPECT_EQ(document.text(), kFavourites);
    EXPECT_EQ(read(favoritesPath), kMain);

    EXPECT_FALSE(switchToFavorites(document, favoritesPath, never).failed);
    EXPECT_EQ(document.text(), kMain);
    EXPECT_EQ(read(mainPath), kMain);
    EXPECT_EQ(read(favoritesPath), kFavourites);
    EXPECT_FALSE(backupExists());
}

TEST_F(Favorites, SwitchWithoutFavouritesOpensAnEmptyDatabase) {
    Document document = openMain();
    EXPECT_FALSE(switchToFavorites(document, favoritesPath, [] { return true; }).failed);
    // Missing favourites count as a database with just its closing line.
    EXPECT_EQ(document.text(), ".end\r\n");
    EXPECT_EQ(read(favoritesPath), kMain);
}

TEST_F(Favorites, SwitchSavesFirstAndStopsWhenTheSaveFails) {
    Document document = openMain();
    write(favoritesPath, kFavourites);
    // Without this the document has no changes and the switch wouldn't call the save callback, so
    // its `false` couldn't stop anything.
    document.markChanged();
    EXPECT_TRUE(switchToFavorites(document, favoritesPath, [] { return false; }).failed);
    EXPECT_EQ(read(mainPath), kMain);
    EXPECT_EQ(read(favoritesPath), kFavourites);
    EXPECT_EQ(document.text(), kMain);

    // The callback writes a text that differs from the document's, so finding it in the favourites
    // shows that the save ran before the renames and that the file itself was moved.
    const std::string edited = kMain + "; edited\r\n";
    EXPECT_FALSE(switchToFavorites(document, favoritesPath, [&] {
                     write(mainPath, edited);
                     return true;
                 }).failed);
    EXPECT_EQ(read(favoritesPath), edited);
}

TEST_F(Favorites, AFailedRenameUndoesTheSwapSoNoDatabaseIsLeftUnderItsBackupName) {
    for (const int failing : {1, 2, 3}) {
        SCOPED_TRACE(failing);
        Document document = openMain();
        write(favoritesPath, kFavourites);
        // Each round fails another step. With 3, renames 1 and 2 are done, 3 fails, and the undo
        // runs as 4 and 5, which are allowed and bring both files back.
        fileSystem.renames = 0;
        fileSystem.failingRenames = {failing};
        const SwitchOutcome outcome = switchToFavorites(document, favoritesPath, [] { return true; });
        EXPECT_TRUE(outcome.failed);
        EXPECT_FALSE(outcome.reloaded);
        EXPECT_NE(outcome.message.find("Cannot switch to favorites.\r\n"), std::string::npos);
        EXPECT_NE(outcome.message.find("Invalid cross-device link"), std::string::npos);
        EXPECT_EQ(read(mainPath), kMain);
        EXPECT_EQ(read(favoritesPath), kFavourites);
        EXPECT_FALSE(backupExists());
        EXPECT_EQ(document.file(), mainPath);
        EXPECT_EQ(document.text(), kMain);
    }
}

TEST_F(Favorites, WhenTheUndoFailsTooTheDocumentFollowsItsFile) {
    Document document = openMain();
    write(favoritesPath, kFavourites);
    fileSystem.failingRenames = {3, 4}; // the last rename and the first undo
    const SwitchOutcome outcome = switchToFavorites(document, favoritesPath, [] { return true; });
    EXPECT_TRUE(outcome.failed);
    const fs::path backup = fs::path(mainPath) += ".bak";
    // Renames 1 and 2 went through and 3 and 4 did not, so the main database is stuck under its
    // backup name and the favourites lie at mainPath.
    EXPECT_EQ(read(backup), kMain);
    EXPECT_EQ(read(mainPath), kFavourites);
    // Saving now writes the main database's text where it lies, never over the favourites.
    EXPECT_EQ(document.file(), backup);
    EXPECT_EQ(document.text(), kMain);
}

TEST_F(Favorites, UnreadableFavouritesAreSwappedBack) {
    Document document = openMain();
    write(favoritesPath, kFavourites);
    // Set only after openMain, whose own load reads the same path.
    fileSystem.unreadable.insert(mainPath); // after the swap the favourites lie there
    const SwitchOutcome outcome = switchToFavorites(document, favoritesPath, [] { return true; });
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message,
              "Cannot switch to favorites.\r\n" + mainPath.string() + " couldn't be read.\r\nPermission denied");
    EXPECT_EQ(read(mainPath), kMain);
    EXPECT_EQ(read(favoritesPath), kFavourites);
    EXPECT_EQ(document.file(), mainPath);
    // mainPath is still unreadable here, so this is the text the document held on to, not one read
    // again after the swap back.
    EXPECT_EQ(document.text(), kMain);
}

TEST_F(Favorites, ALeftOverBackupStopsTheSwitchBeforeAnythingMoves) {
    Document document = openMain();
    write(favoritesPath, kFavourites);
    // Renaming the main database onto this name could destroy an older backup, so the switch has
    // to refuse before its first rename.
    write(fs::path(mainPath) += ".bak", "old");
    EXPECT_TRUE(switchToFavorites(document, favoritesPath, [] { return true; }).failed);
    EXPECT_EQ(read(mainPath), kMain);
    EXPECT_EQ(read(favoritesPath), kFavourites);
    EXPECT_EQ(read(fs::path(mainPath) += ".bak"), "old");
}

TEST_F(Favorites, SwitchingTheFavouritesWithThemselvesOnlyLoadsThemAgain) {
    write(favoritesPath, kFavourites);
    Document document(fileSystem);
    ASSERT_TRUE(document.load(favoritesPath).ok);
    document.fillCheats("Beta#SLES-00002", 0);
    // The extra "." spells the same file differently, so comparing the path texts would miss that
    // both are one file and start a swap.
    const SwitchOutcome outcome = switchToFavorites(document, folder / "." / kFavoritesFileName, [] { return true; });
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(outcome.reloaded);
    // Loading again drops the checked-out game, even though no file was moved.
    EXPECT_TRUE(document.gameCopy().empty());
    EXPECT_EQ(read(favoritesPath), kFavourites);
    EXPECT_EQ(fileSystem.renames, 0);
}

#ifndef _WIN32
// A database opened through a link to the favourites is the favourites file: swapping it with itself
// would rename the file and its link over each other.
TEST_F(Favorites, ADatabaseThatIsTheFavouritesThroughALinkIsOnlyLoadedAgain) {
    write(favoritesPath, kFavourites);
    fs::create_symlink(favoritesPath, folder / "link.inf");
    Document document(fileSystem);
    ASSERT_TRUE(document.load(folder / "link.inf").ok);
    const SwitchOutcome outcome = switchToFavorites(document, favoritesPath, [] { return true; });
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(outcome.reloaded);
    EXPECT_EQ(read(favoritesPath), kFavourites);
    // A rename onto the link's name would have put a plain file in its place.
    EXPECT_TRUE(fs::is_symlink(folder / "link.inf"));
    EXPECT_EQ(fileSystem.renames, 0);
}
#endif

} // namespace
} // namespace kiv
