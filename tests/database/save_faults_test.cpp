// Saving when the disk or the file system lets the save down: the old file stays as it was, the user is
// told why, and every edit is still in memory, so that a later save writes all of it.

#include "database/document.h"
#include "support/memory_file_system.h"
#include "support/system_reasons.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace kiv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld =
    "#Demo#SLUS-00000\r\n\"Old\r\n80010000 0001\r\n#Other#SLES-00000\r\n\"Kept\r\n.end\r\n";
// The added cheat stands at the end of the first game's block, before the next header line, and
// the rest equals kOld. A save that drops the edit or disturbs the second game therefore fails the
// comparison.
constexpr std::string_view kEdited =
    "#Demo#SLUS-00000\r\n\"Old\r\n80010000 0001\r\n\"New\r\n80020000 0002\r\n#Other#SLES-00000\r\n\"Kept\r\n.end\r\n";

// Loads the database and edits the checked-out game, as adding a cheat in the window does.
void loadAndEdit(Document& document, const fs::path& file) {
    // A failed ASSERT_TRUE returns from the function it stands in, so it only compiles in one
    // returning void; the document is therefore filled through a reference.
    ASSERT_TRUE(document.load(file).ok);
    document.fillCheats("Demo#SLUS-00000", 2);
    // Position size() with a length of 0 replaces nothing and appends. The game has to be checked
    // out first, as the position is taken from its copy.
    document.replaceInCopy(document.gameCopy().size(), 0, "\"New\r\n80020000 0002\r\n");
    document.markChanged();
}

// The edits survived the failed save: still checked out and modified, and a save that works writes them.
void expectEditsKept(Document& document, const fs::path& file) {
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(document.file(), file);
    EXPECT_EQ(document.selectedGame(), "Demo#SLUS-00000");
    EXPECT_EQ(document.text(), kEdited);
}

TEST(SaveFaults, AFailingFileSystemLeavesTheOldFileAndTheEdits) {
    using Fault = test::MemoryFileSystem::Fault;
    // The two flags describe damage done to the folder instead of a write fault, so their rows use
    // Fault::None. The reason is compared exactly, as the last line of the message.
    struct Case {
        const char* what;
        Fault fault;
        bool readOnlyFolder;
        bool folderGone;
        std::string reason;
    };
    const Case cases[] = {
        {"write fails half-way", Fault::WriteFailsHalfWay, false, false, "Input/output error"},
        {"disk full", Fault::DiskFull, false, false, "No space left on device"},
        {"rename fails", Fault::RenameFails, false, false, "Device or resource busy"},
        {"read-only folder", Fault::None, true, false, "Permission denied"},
        {"folder gone since loading", Fault::None, false, true, "No such file or directory"},
    };
    const fs::path file = "/data/codelist.inf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MemoryFileSystem files;
        files.addFile(file, std::string(kOld));
        Document document(files);
        // Loading comes before any fault is set up: the faults are meant for the save, and the
        // edits need a loaded game.
        loadAndEdit(document, file);

        files.writeFault = c.fault;
        if (c.readOnlyFolder) {
            files.readOnlyFolders.insert(file.parent_path());
        }
        if (c.folderGone) {
            files.files.clear();
            files.folders.erase(file.parent_path());
        }
        const SaveOutcome outcome = document.saveDatabase(file);
        EXPECT_FALSE(outcome.saved());
        EXPECT_EQ(outcome.message(), file.string() + " couldn't be saved.\r\n" + c.reason);
        // With the folder gone the map of files was cleared, so there is no old content to compare
        // and at() would throw.
        if (!c.folderGone) {
            EXPECT_EQ(files.files.at(file), kOld);
        }
        expectEditsKept(document, file);

        // Assigning to the same object clears the write fault, the read-only folder and the
        // missing folder at once, while the document keeps the file system it was constructed
        // with. The old file is put back with its loaded content, so the next save goes through
        // without asking about a change on disk.
        files = {};
        files.addFile(file, std::string(kOld));
        ASSERT_TRUE(document.saveDatabase(file).saved());
        EXPECT_EQ(files.files.at(file), kEdited);
        EXPECT_FALSE(document.modified());
    }
}

#if !defined(_WIN32)
// A file limit the write runs into after the first few kilobytes: the real file layer's write fails
// half-way through, as on a full disk.
class FileSizeLimit {
public:
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with EFBIG instead, and the save can report it.
    explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another guard is
    // still in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // The limit goes back before the handler, so the default action of SIGXFSZ is never in place
    // while the small limit still holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

#endif

TEST(SaveFaults, ARealWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporaryFile) {
#if defined(_WIN32)
    GTEST_SKIP() << "needs a limit on the size of the files a program writes, which Windows does not have";
#else
    test::TempDirectory dir;
    const fs::path file = dir.write("codelist.inf", kOld);
    Document document;
    loadAndEdit(document, file);
    // The cheat line alone has 64 * 1024 = 65536 digits, far beyond the 4096 bytes allowed below,
    // so the write starts but cannot finish.
    const std::string bigCheat = "\"Big\r\n" + std::string(64 * 1024, '8') + "\r\n";
    document.replaceInCopy(document.gameCopy().size(), 0, bigCheat);
    {
        // The limit applies to the whole process, so it lives in a block of its own: the checks
        // and the second save after it run with the old limit.
        const FileSizeLimit limit(4096);
        const SaveOutcome outcome = document.saveDatabase(file);
        EXPECT_FALSE(outcome.saved());
        EXPECT_EQ(outcome.message(), file.string() + " couldn't be saved.\r\nFile too large");
    }
    EXPECT_EQ(test::TempDirectory::read(file), kOld);
    // The one entry is codelist.inf itself.
    EXPECT_EQ(dir.entryCount(), 1U) << "a temporary file was left behind";
    EXPECT_TRUE(document.modified());
    EXPECT_TRUE(document.gameCopy().ends_with(bigCheat));

    ASSERT_TRUE(document.saveDatabase(file).saved());
    EXPECT_EQ(test::TempDirectory::read(file), document.text());
    EXPECT_NE(document.text().find(bigCheat), std::string::npos);
#endif
}

TEST(SaveFaults, AFileThatVanishedSinceLoadingGetsTheWholeDocument) {
    test::TempDirectory dir;
    const fs::path file = dir.write("codelist.inf", kOld);
    Document document;
    loadAndEdit(document, file);
    fs::remove(file);
    // A missing file does not count as changed on disk: the save succeeds without
    // SaveChoice::Overwrite and writes the unedited game from memory too.
    ASSERT_TRUE(document.saveDatabase(file).saved());
    EXPECT_EQ(test::TempDirectory::read(file), kEdited);
}

TEST(SaveFaults, AFileChangedOnDiskIsOnlyOverwrittenWhenTheUserSaysSo) {
    test::TempDirectory dir;
    const std::string elsewhere = "#Elsewhere#\r\n.end\r\n";
    const std::pair<const char*, std::function<void(const fs::path&)>> changes[] = {
        {"replaced by rename",
         [&](const fs::path& file) {
             // The rename puts a different file at the path, while the other case keeps the file
             // and changes its content; the save has to notice both. The rename uses up new.inf,
             // so it is written anew on each call, and each case calls its change twice.
             dir.write("new.inf", elsewhere);
             fs::rename(dir / "new.inf", file);
         }},
        {"written in place", [&](const fs::path& file) { dir.write(file.filename().string(), elsewhere); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const fs::path file = dir.write("codelist.inf", kOld);
        Document document;
        loadAndEdit(document, file);
        change(file);
        EXPECT_EQ(document.saveDatabase(file).status, SaveOutcome::Status::ChangedOnDisk);
        EXPECT_EQ(test::TempDirectory::read(file), elsewhere);
        EXPECT_TRUE(document.modified());

        ASSERT_TRUE(document.saveDatabase(file, {}, SaveChoice::Overwrite).saved());
        EXPECT_EQ(test::TempDirectory::read(file), kEdited);
        // The file saved is the one known now: saving again asks nothing, until it changes again.
        document.markChanged();
        EXPECT_TRUE(document.saveDatabase(file).saved());
        // The content is the same as at the first change, but it now differs from what the last
        // save wrote, so the question comes back.
        change(file);
        EXPECT_EQ(document.saveDatabase(file).status, SaveOutcome::Status::ChangedOnDisk);
    }
}

// A database loaded from memory and edited.
class SaveOnMemory : public ::testing::Test {
protected:
    void SetUp() override {
        files.addFile(file, std::string(kOld));
        loadAndEdit(document, file);
    }
    test::MemoryFileSystem files;
    const fs::path file = "/data/codelist.inf";
    // Built from files, so it must be declared after it: members are constructed in this order and
    // destroyed in reverse.
    Document document{files};
};

TEST_F(SaveOnMemory, TheSaveHoldsTheFileLockedAndWaitsForAnotherWriter) {
    files.lockedElsewhere.insert(file);
    const SaveOutcome busy = document.saveDatabase(file);
    EXPECT_EQ(busy.message(), file.string() + " couldn't be saved.\r\nThe file is being changed by another program");
    EXPECT_EQ(files.contentOf(file), kOld);
    EXPECT_TRUE(document.modified());

    files.lockedElsewhere.clear();
    ASSERT_TRUE(document.saveDatabase(file).saved());
    // One entry for two saves: the refused save added none, and the write of the second was made
    // with the lock held.
    EXPECT_EQ(files.writesUnderLock, std::vector<bool>{true});
    EXPECT_TRUE(files.locked.empty());
}

TEST_F(SaveOnMemory, AFolderThatCannotBeFlushedIsReportedAlthoughTheFileIsSaved) {
    files.writeFault = test::MemoryFileSystem::Fault::FolderSyncFails;
    const SaveOutcome outcome = document.saveDatabase(file);
    // Unlike the other faults this one leaves saved() true: the new content is in place and the
    // document counts as unmodified, so the trouble is told through warning().
    ASSERT_TRUE(outcome.saved());
    EXPECT_EQ(files.contentOf(file), kEdited);
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(outcome.warning(), file.string() +
                                     " was saved, but may not survive a power cut: its folder could not be flushed "
                                     "to disk.\r\nInput/output error");
}

TEST(SaveFaults, AFolderRemovedSinceLoadingIsReportedAndTheEditsStay) {
    test::TempDirectory dir;
    fs::create_directory(dir / "games");
    const fs::path file = dir.write("games/codelist.inf", kOld);
    Document document;
    loadAndEdit(document, file);
    fs::remove_all(dir / "games");

    const SaveOutcome outcome = document.saveDatabase(file);
    EXPECT_FALSE(outcome.saved());
    // The reason comes from the real file system here, so the expected text is taken from a helper
    // instead of the fixed wording used with the memory file system.
    EXPECT_EQ(outcome.message(), file.string() + " couldn't be saved.\r\n" + test::missingFolderReason());
    expectEditsKept(document, file);
}

} // namespace
} // namespace kiv
