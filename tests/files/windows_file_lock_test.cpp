// The hold a changing program takes on a file on Windows, seen from another program.

#include "files/file_system.h"
#include "support/program_run.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kDatabase = "#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n.end\r\n";
const std::string kSaved =
    "#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n\"Saved\r\n80020000 0002\r\n.end\r\n";

TEST(FileLock, AnotherProgramWaitsUntilTheHolderIsDone) {
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", kDatabase);
    std::optional<test::RunningProgram> adding;
    {
        LockResult held = realFileSystem().lockForChange(file);
        ASSERT_TRUE(held.ok);
        ASSERT_TRUE(held.lock.holds());
        // A second hold, as another program would take it, is not had meanwhile.
        const LockResult other = realFileSystem().lockForChange(file, 50ms);
        EXPECT_FALSE(other.ok);
        EXPECT_EQ(other.error, "The file is being changed by another program");
        // Everyone may still read the file.
        EXPECT_EQ(realFileSystem().readWholeFile(file).data, kDatabase);
        adding.emplace(KIVDB_PROGRAM,
                       std::vector<std::string>{"add", file.string(), "--name", "Ant", "--id", "SLUS-00002",
                                                "--description", "Lives", "--code", "80010000 0001"});
        EXPECT_TRUE(adding->runsAfter(300)) << "kivdb did not wait for the hold";
        // The holder saves before it lets go, over the file the other program waits for.
        ASSERT_TRUE(realFileSystem().replaceFile(file, kSaved).ok());
        EXPECT_TRUE(adding->runsAfter(100)) << "kivdb did not wait for the hold";
        EXPECT_EQ(test::TempDirectory::read(file), kSaved);
    }
    // It went on with the file as the holder left it.
    const test::ProgramRun run = adding->finish();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string after = test::TempDirectory::read(file);
    EXPECT_NE(after.find("#Ant#SLUS-00002\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\"Saved\r\n"), std::string::npos) << after;
    EXPECT_EQ(dir.entryCount(), 1U) << "a temporary file was left behind";
    const LockResult again = realFileSystem().lockForChange(file, 50ms);
    EXPECT_TRUE(again.ok && again.lock.holds());
}

TEST(FileLock, NothingIsHeldWhereNoFileCanBeReplaced) {
    test::TempDirectory dir;
    for (const fs::path& path : {dir / "missing.inf", fs::path("NUL"), fs::path("CON"), dir.path()}) {
        const LockResult result = realFileSystem().lockForChange(path, 0ms);
        EXPECT_TRUE(result.ok) << path;
        EXPECT_FALSE(result.lock.holds()) << path;
    }
}

} // namespace
} // namespace kiv
