/*
 * Tests how a Document saves and loads a database, down to the exact bytes on disk and the state
 * kept in memory. Each test gets its own temporary directory and a document that does its file
 * work through a layer whose writes can be made to fail. Most tests load a text, change it or mark
 * it changed, save it, then compare the file, the text and the modified flag. Failed saves and
 * loads are checked for what they must leave alone.
 */
#include "database/document.h"
#include "edit_game.h"
#include "support/shaped_database.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

namespace fs = std::filesystem;

// The real file layer, except that writing can be made to fail or to leave nothing behind.
class UnreliableFileSystem final : public FileSystem {
public:
    enum class Write { Works, Fails, LeavesNothing };
    Write write = Write::Works;

    ReadResult readWholeFile(const fs::path& path) override { return real.readWholeFile(path); }
    ReadResult readStart(const fs::path& path, std::size_t maxBytes) override { return real.readStart(path, maxBytes); }
    WriteResult replaceFile(const fs::path& path, std::string_view data) override {
        switch (write) {
        case Write::Works:
            return real.replaceFile(path, data);
        case Write::Fails:
            return {WriteResult::Status::Failed, "No space left on device"};
        // Reports Written without touching the disk, so a save that relied on the status alone
        // would take it for a success.
        case Write::LeavesNothing:
            break;
        }
        return {WriteResult::Status::Written, {}};
    }
    bool renameFile(const fs::path& from, const fs::path& to, std::string& error) override {
        return real.renameFile(from, to, error);
    }
    std::optional<std::uintmax_t> regularFileSize(const fs::path& path) override { return real.regularFileSize(path); }

private:
    FileSystem& real = realFileSystem();
};

class Save : public ::testing::Test {
protected:
    test::TempDirectory dir;
    UnreliableFileSystem files;
    // Declared after `files`, which its initializer uses. Setting `files.write` later still
    // governs this document's saves.
    Document document{files};
};

TEST_F(Save, ClosesTheTextOnceAndWritesItWhole) {
    struct Case {
        std::string text, written;
    };
    // Closing adds only what is lacking: `"a` without a line end gets CR LF and then ".end", while
    // ".END" counts as closed in any case. In the last case a lone CR or LF ends no line, so 4
    // bytes grow by 2 for CR LF and 6 for the closing line to 12. The explicit lengths keep the
    // NUL from cutting the strings short.
    const Case cases[] = {
        {"#A#\r\n\"a\r\n", "#A#\r\n\"a\r\n.end\r\n"},
        {"#A#\r\n\"a", "#A#\r\n\"a\r\n.end\r\n"},
        {"#A#\r\n.END\r\n", "#A#\r\n.END\r\n"},
        {".end\r\n", ".end\r\n"},
        {"", ".end\r\n"},
        {std::string("\0\r\xFF\n", 4), std::string("\0\r\xFF\n\r\n.end\r\n", 12)},
    };
    for (const Case& c : cases) {
        document.loadText(c.text);
        // Sets the flag first, so that finding it clear afterwards shows the save cleared it.
        document.markChanged();
        ASSERT_TRUE(document.saveDatabase(dir / "db.inf").saved());
        EXPECT_EQ(test::TempDirectory::read(dir / "db.inf"), c.written);
        EXPECT_EQ(document.text(), c.written);
        EXPECT_FALSE(document.modified());
        // The text now ends in its closing line, so a second save must not add another.
        ASSERT_TRUE(document.saveDatabase(dir / "db.inf").saved());
        EXPECT_EQ(test::TempDirectory::read(dir / "db.inf"), c.written) << "saved twice";
    }
}

// A name the user chose is given ".inf"; a save writes the name it is given, so the open file, whatever
// its extension, is saved as itself and no other file of its name plus ".inf" is replaced.
TEST_F(Save, WritesTheNameItIsGivenAndAChosenNameGetsTheInfExtension) {
    // The extension is added, not swapped, and ".INF" already counts as ".inf".
    const std::pair<std::string, std::string> names[] = {
        {"cheats.txt", "cheats.txt.inf"}, {"cheats", "cheats.inf"}, {"CHEATS.INF", "CHEATS.INF"}};
    for (const auto& [given, saved] : names) {
        EXPECT_EQ(databaseFileName(given), saved);
    }
    const fs::path opened = dir.write("mydb.txt", "#A#\r\n");
    const fs::path other = dir.write("mydb.txt.inf", "another database");
    ASSERT_TRUE(document.load(opened).ok);
    test::editGame(document, "A#", "\"edited");
    const SaveOutcome outcome = document.saveDatabase(document.file());
    ASSERT_TRUE(outcome.saved());
    EXPECT_EQ(document.file(), opened);
    EXPECT_EQ(test::TempDirectory::read(opened), "#A#\r\n\"edited\r\n.end\r\n");
    EXPECT_EQ(test::TempDirectory::read(other), "another database");
}

TEST_F(Save, ChecksTheEditedGameInAndKeepsItCheckedOut) {
    // The second game shows that the edit lands inside the block of "A#" and not at the end of the
    // text.
    document.loadText("#A#\r\n\"a\r\n#B#\r\n");
    test::editGame(document, "A#", "\"edited");
    ASSERT_TRUE(document.saveDatabase(dir / "db.inf").saved());
    EXPECT_EQ(test::TempDirectory::read(dir / "db.inf"), "#A#\r\n\"a\r\n\"edited\r\n#B#\r\n.end\r\n");
    EXPECT_EQ(document.gameCopy(), "#A#\r\n\"a\r\n\"edited\r\n");
    EXPECT_EQ(document.selectedGame(), "A#");
}

TEST_F(Save, AFailedSaveKeepsTheOldFileTheFlagAndTheOpenFile) {
    const fs::path target = dir.write("db.inf", "old");
    const fs::path opened = dir / "opened.inf";
    struct Case {
        UnreliableFileSystem::Write write;
        std::string message;
    };
    // The reason follows on a second line only when the file layer gives one.
    const Case cases[] = {
        {UnreliableFileSystem::Write::Fails, target.string() + " couldn't be saved.\r\nNo space left on device"},
        {UnreliableFileSystem::Write::LeavesNothing, (dir / "new.inf").string() + " couldn't be saved."},
    };
    for (const Case& c : cases) {
        files.write = c.write;
        document.loadText("#A#\r\n", opened);
        document.markChanged();
        // "new.inf" never exists, so the write that leaves nothing has no earlier file to be
        // mistaken for its result.
        const SaveOutcome outcome =
            document.saveDatabase(c.write == UnreliableFileSystem::Write::Fails ? target : dir / "new.inf");
        EXPECT_FALSE(outcome.saved());
        EXPECT_EQ(outcome.message(), c.message);
        EXPECT_TRUE(document.modified());
        EXPECT_EQ(document.file(), opened);
        EXPECT_EQ(test::TempDirectory::read(target), "old");
    }

    // Writing works again, so the refusal below comes from the file's permissions alone. The
    // document is still modified from the last case.
    files.write = UnreliableFileSystem::Write::Works;
    fs::permissions(target, fs::perms::owner_read);
    const SaveOutcome readOnly = document.saveDatabase(target);
    EXPECT_EQ(readOnly.status, SaveOutcome::Status::CannotReplace);
    EXPECT_EQ(readOnly.message(), "Cannot replace " + target.string() + "\r\nIt is marked read-only");
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(test::TempDirectory::read(target), "old");
}

TEST_F(Save, WritesADatabaseOfRealShapeBackByteForByte) {
    const std::string text = test::shapedDatabase();
    ASSERT_TRUE(document.load(dir.write("shaped.inf", text)).ok);
    // Listing games and cheats before the save must not alter a byte of the text.
    document.fillGames("");
    EXPECT_EQ(document.fillCheats(std::string(test::kShapedBigGameKey), 0).cheats.size(), test::kShapedBigGameCheats);
    ASSERT_TRUE(document.saveDatabase(dir / "saved.inf").saved());
    // Compared as a bool, so a mismatch doesn't print both whole databases.
    EXPECT_TRUE(test::TempDirectory::read(dir / "saved.inf") == text);
}

TEST_F(Save, LoadingReplacesTheDocumentOrLeavesItAsItWas) {
    document.loadText("#Old#\r\n");
    document.fillCheats("Old#", 1);
    document.markChanged();
    // A snapshot to hold the document against after the two failed loads, one of a missing file
    // and one of a directory.
    const Document before = document;

    EXPECT_FALSE(document.load(dir / "missing.inf").ok);
    EXPECT_FALSE(document.load(dir.path()).ok);
    EXPECT_EQ(document.text(), before.text());
    EXPECT_EQ(document.gameCopy(), before.gameCopy());
    EXPECT_TRUE(document.modified());

    // A last line ".end" without its line end is the closing line.
    ASSERT_TRUE(document.load(dir.write("db.inf", "#A#\r\n\"a\r\n.End")).ok);
    // Only the CR LF is added, with no second closing line, and the document still counts as
    // unmodified though its text is two bytes longer than the file.
    EXPECT_EQ(document.text(), "#A#\r\n\"a\r\n.End\r\n");
    EXPECT_EQ(document.file(), dir / "db.inf");
    EXPECT_FALSE(document.modified());
    EXPECT_TRUE(document.gameCopy().empty());
    EXPECT_TRUE(document.selectedGame().empty());
}

} // namespace
} // namespace kiv
