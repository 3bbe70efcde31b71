// New files written into one folder by their names: what is there, or comes there meanwhile, stays
// unless it may be replaced, and no link there is followed.

#include "files/file_system.h"
#include "files/file_system_private.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <set>
#if !defined(_WIN32)
#include "support/child_process.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kiv {
namespace {

namespace fs = std::filesystem;
using Status = FolderFileResult::Status;

// Gives the tests an empty folder "out" inside a temporary one, so that files beside it can show
// whether a writer reached outside its folder. write() runs one whole pass: it opens a writer,
// adds the files, finishes, and returns one result for each file in the order given.
class FolderWriterTest : public ::testing::Test {
protected:
    // The function set with setBeforePlacing outlives the test unless cleared, and those set here
    // refer to the fixture or to local variables.
    ~FolderWriterTest() override { setBeforePlacing({}); }

    // Writes the files (name, content) into `folder`, each result in order.
    std::vector<FolderFileResult> write(const fs::path& folder, TakenName taken,
                                        const std::vector<std::pair<std::string, std::string>>& files,
                                        std::optional<FileId> guarded = std::nullopt) {
        // Declared before the writer, whose callback fills it, so it is still there when the
        // writer is destroyed.
        std::vector<FolderFileResult> results;
        std::string error;
        const std::unique_ptr<FolderWriter> writer = realFileSystem().writeIntoFolder(
            folder, {taken, guarded}, [&](FolderFileResult result) { results.push_back(std::move(result)); }, error);
        EXPECT_TRUE(writer) << error;
        std::vector<FolderWriter::File> added;
        for (const auto& [name, data] : files) {
            added.push_back({pathFromUtf8(name), data});
        }
        writer->add(added);
        // finish() gives an empty string when nothing went wrong with the writing as a whole; what
        // happened to a single file is in its result. The count of results is complete only after
        // this call.
        EXPECT_EQ(writer->finish(), "");
        EXPECT_EQ(results.size(), files.size());
        return results;
    }
    static std::vector<Status> statusesOf(const std::vector<FolderFileResult>& results) {
        std::vector<Status> statuses;
        for (const FolderFileResult& result : results) {
            statuses.push_back(result.status);
        }
        return statuses;
    }
    // A set, because a folder is listed in no particular order. Comparing all names also shows any
    // temporary file left behind.
    std::set<std::string> namesIn(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(utf8FromPath(entry.path().filename()));
        }
        return names;
    }

    test::TempDirectory dir;
    // Initialised by a lambda called on the spot, which uses `dir`, so `dir` has to be declared
    // above it.
    const fs::path out = [this] {
        fs::create_directory(dir / "out");
        return dir / "out";
    }();
};

TEST_F(FolderWriterTest, KeepsWhatIsThereOrAppearsMeanwhileUnlessToldToReplaceIt) {
    for (const TakenName taken : {TakenName::Keep, TakenName::Replace}) {
        SCOPED_TRACE(taken == TakenName::Keep ? "keeping" : "replacing");
        // The second round must start without the files of the first, or "new.cht" would already
        // be taken.
        for (const std::string name : {"old.cht", "new.cht", "late.cht"}) {
            fs::remove(out / name);
        }
        dir.write("out/old.cht", "old");
        // Another program saves a file of the same name while the export writes: it is never replaced.
        setBeforePlacing([&] { dir.write("out/late.cht", "theirs"); });
        const std::vector<FolderFileResult> results =
            write(out, taken, {{"old.cht", "mine"}, {"new.cht", "new"}, {"late.cht", "mine"}});
        // Only "old.cht" depends on the mode. "late.cht" is kept even when replacing, because it
        // was not there when the writer looked.
        EXPECT_EQ(statusesOf(results), (std::vector<Status>{taken == TakenName::Keep ? Status::Kept : Status::Written,
                                                            Status::Written, Status::Kept}));
        EXPECT_EQ(test::TempDirectory::read(out / "old.cht"), taken == TakenName::Keep ? "old" : "mine");
        EXPECT_EQ(test::TempDirectory::read(out / "new.cht"), "new");
        EXPECT_EQ(test::TempDirectory::read(out / "late.cht"), "theirs");
        EXPECT_EQ(namesIn(out), (std::set<std::string>{"old.cht", "new.cht", "late.cht"}))
            << "a temporary file is left";
    }
}

// The second writer runs completely inside the first one's last moment before placing. The first
// then finds both names taken and must keep the other's files, not mix its own with them.
TEST_F(FolderWriterTest, TwoWritersIntoOneFolderEachKeepTheFilesOfTheOther) {
    std::vector<FolderFileResult> second;
    setBeforePlacing([&] {
        // Cleared first, since the inner write reaches the same point and would otherwise call
        // this function again without end.
        setBeforePlacing({});
        second = write(out, TakenName::Keep, {{"a.cht", "second"}, {"b.cht", "second"}});
    });
    const std::vector<FolderFileResult> first = write(out, TakenName::Keep, {{"a.cht", "first"}, {"b.cht", "first"}});
    EXPECT_EQ(statusesOf(second), (std::vector<Status>{Status::Written, Status::Written}));
    EXPECT_EQ(statusesOf(first), (std::vector<Status>{Status::Kept, Status::Kept}));
    EXPECT_EQ(test::TempDirectory::read(out / "a.cht"), "second");
}

TEST_F(FolderWriterTest, AFileThatCannotBeWrittenIsToldAndTheOthersAreWritten) {
    // A folder already has the wanted name, so this file fails in both modes: a folder is not
    // replaced by a file.
    fs::create_directory(out / "folder.cht");
    dir.write("out/readonly.cht", "old");
    fs::permissions(out / "readonly.cht", fs::perms::owner_read);
    // With its ending the name has 304 characters, more than the 255 that common file systems
    // allow.
    const std::string tooLong(300, 'x');
    for (const TakenName taken : {TakenName::Keep, TakenName::Replace}) {
        SCOPED_TRACE(taken == TakenName::Keep ? "keeping" : "replacing");
        // The file that can be written comes last, so it is written only if the failures before it
        // did not stop the run.
        const std::vector<FolderFileResult> results =
            write(out, taken, {{tooLong + ".cht", "x"}, {"folder.cht", "x"}, {"readonly.cht", "x"}, {"fine.cht", "x"}});
        EXPECT_EQ(statusesOf(results),
                  (std::vector<Status>{Status::Failed, Status::Failed,
                                       taken == TakenName::Keep ? Status::Kept : Status::ReadOnlyTarget,
                                       taken == TakenName::Keep ? Status::Written : Status::Written}));
        // The system's words for a name that is too long may vary, so only the presence of a
        // reason is checked.
        EXPECT_FALSE(results[0].error.empty());
        EXPECT_EQ(results[1].error, "Is a directory");
        if (taken == TakenName::Replace) {
            EXPECT_EQ(results[2].error, kReadOnlyFlag);
        }
        EXPECT_EQ(test::TempDirectory::read(out / "readonly.cht"), "old");
        // Removed so that the next round can write it again in Keep mode or Replace mode alike,
        // and so that the final listing shows only the two entries made at the start.
        fs::remove(out / "fine.cht");
    }
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"folder.cht", "readonly.cht"}));
}

TEST_F(FolderWriterTest, NeverReplacesTheGuardedFile) {
    const fs::path database = dir.write("codelist.inf", "the database");
    // A hard link is a second name for the same file. The paths differ, so the guard can work only
    // by the file's identity, which is what stamp->id() passes on.
    fs::create_hard_link(database, out / "SLUS-00001.cht");
    const std::optional<FileStamp> stamp = realFileSystem().stampOf(database);
    ASSERT_TRUE(stamp);
    for (const TakenName taken : {TakenName::Keep, TakenName::Replace}) {
        // Guarded comes before the choice of mode: the result is the same whether a taken name
        // would be kept or replaced.
        EXPECT_EQ(statusesOf(write(out, taken, {{"SLUS-00001.cht", "x"}}, stamp->id())),
                  std::vector<Status>{Status::Guarded});
    }
    // Both names share one content, so anything written through the link in "out" would be seen
    // here.
    EXPECT_EQ(test::TempDirectory::read(database), "the database");
}

#if !defined(_WIN32) // links and signals: the Windows file layer's tests have their own

// A link in the folder is never followed: replaced by the file when replacing, kept otherwise; the files
// it leads to, outside the folder, are never touched or made. In a shared sticky folder another user's
// link is no reason to stop.
TEST_F(FolderWriterTest, NeverWritesThroughALinkInTheFolder) {
    fs::create_directory(dir / "victim");
    const fs::path keep = dir.write("victim/keep.txt", "keep");
    // Anyone may write to such a folder, but the sticky bit lets users remove or rename only their
    // own entries, unless they own the folder.
    fs::perms sticky = fs::perms::all | fs::perms::sticky_bit;
    fs::permissions(out, sticky);
    fs::create_symlink(keep, out / "SLUS-00001.cht");
    // This link leads to a file that does not exist. Opening it to create a file would make
    // "new.txt" in the other folder, which the last check rules out.
    fs::create_symlink(dir / "victim" / "new.txt", out / "SLUS-00002.cht");
    // Giving a link to another user takes root's rights, so without them both links stay the
    // test's own. lchown changes the link itself and not what it leads to.
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown((out / "SLUS-00002.cht").c_str(), 65534, 65534), 0);
    }
    // The name counts as taken even where the link leads nowhere.
    EXPECT_EQ(statusesOf(write(out, TakenName::Keep, {{"SLUS-00001.cht", "x"}, {"SLUS-00002.cht", "x"}})),
              (std::vector<Status>{Status::Kept, Status::Kept}));
    EXPECT_TRUE(fs::is_symlink(out / "SLUS-00001.cht"));
    // Replacing removes the link and puts a plain file under its name, so the content lands in the
    // folder itself.
    EXPECT_EQ(statusesOf(write(out, TakenName::Replace, {{"SLUS-00001.cht", "x"}, {"SLUS-00002.cht", "y"}})),
              (std::vector<Status>{Status::Written, Status::Written}));
    EXPECT_FALSE(fs::is_symlink(out / "SLUS-00001.cht"));
    EXPECT_EQ(test::TempDirectory::read(out / "SLUS-00002.cht"), "y");
    EXPECT_EQ(test::TempDirectory::read(keep), "keep");
    EXPECT_FALSE(fs::exists(dir / "victim" / "new.txt"));
}

TEST_F(FolderWriterTest, ReplacesOnlyWhatWasLookedAtAndKeepsItsMode) {
    dir.write("out/mine.cht", "old");
    // Group read without write for others is set explicitly, so a new file made with default
    // permissions would most likely differ from it.
    fs::permissions(out / "mine.cht", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    dir.write("out/swapped.cht", "old");
    // After the look, another program puts a link in the place of the file: the link stays.
    setBeforePlacing([&] {
        fs::remove(out / "swapped.cht");
        fs::create_symlink(dir / "elsewhere.txt", out / "swapped.cht");
    });
    const std::vector<FolderFileResult> results =
        write(out, TakenName::Replace, {{"mine.cht", "new"}, {"swapped.cht", "new"}});
    // The swap spoils only its own file: "mine.cht" is replaced in the same run, and "swapped.cht"
    // is reported as kept, not failed.
    EXPECT_EQ(statusesOf(results), (std::vector<Status>{Status::Written, Status::Kept}));
    EXPECT_EQ(test::TempDirectory::read(out / "mine.cht"), "new");
    EXPECT_EQ(fs::status(out / "mine.cht").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(out / "swapped.cht"));
    // The link led to a missing file, so a write through it would have created that file.
    EXPECT_FALSE(fs::exists(dir / "elsewhere.txt"));
}

// More files than are held at once: every one in place, in order, nothing else in the folder.
TEST_F(FolderWriterTest, WritesThousandsOfFilesInBunches) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 5000; ++i) {
        files.emplace_back("game" + std::to_string(i) + ".cht", "cheat " + std::to_string(i));
    }
    const std::vector<FolderFileResult> results = write(out, TakenName::Keep, files);
    // Each of the 5000 results must be Written. The contents checked next differ from file to
    // file, so data that ended up under the wrong name would show.
    EXPECT_EQ(statusesOf(results), std::vector<Status>(files.size(), Status::Written));
    for (const auto& [name, data] : files) {
        EXPECT_EQ(test::TempDirectory::read(out / name), data);
    }
    // An equal count means that the folder holds nothing besides the files asked for.
    EXPECT_EQ(namesIn(out).size(), files.size());
}

// Files not yet given their names have none: a killed writer leaves nothing behind.
TEST_F(FolderWriterTest, AKilledWriterLeavesNothingBehind) {
    // The pipe lets the child say when it has reached the moment before placing, so the test needs
    // no guess about timing.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    test::ChildProcess child([&] {
        // The child sends one byte and then sleeps, so it is stopped with its data written and
        // before the files get their names.
        setBeforePlacing([&] {
            ::write(ready[1], "x", 1);
            ::pause();
        });
        std::vector<std::pair<std::string, std::string>> files;
        for (int i = 0; i < 100; ++i) {
            files.emplace_back("game" + std::to_string(i) + ".cht", std::string(10000, 'x'));
        }
        write(out, TakenName::Keep, files);
        return 0;
    });
    char got = 0;
    // Blocks until the child's byte arrives, so the kill cannot come too early.
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ::kill(child.pid(), SIGKILL);
    // Waiting until the child has ended makes sure that its open files are closed before the
    // folder is listed.
    child.wait();
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(namesIn(out), std::set<std::string>{});
}

#endif

} // namespace
} // namespace kiv
