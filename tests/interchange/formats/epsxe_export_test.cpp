/*
 * Checks exportCheatFile, which saves one game's block as a .cht file and answers with a
 * SaveOutcome holding the status, the name used and the message. The fixture's tests write to a
 * real temporary folder and look at the bytes on disk. The last test uses a file system in memory,
 * where failures can be set off and cleared again. A save that is refused or fails has to leave an
 * earlier file as it was, as long as its folder still exists.
 */
#include "interchange/formats/epsxe_export.h"
#include "support/write_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kiv {
namespace {

namespace fs = std::filesystem;

class EpsxeExport : public ::testing::Test {
protected:
    fs::path folder =
        fs::temp_directory_path() / ("kiv-export-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override {
        std::error_code ec;
        // A read-only file can keep the folder from being removed on Windows, so the owner's
        // rights are given back first. In tests without a kept.cht the error code keeps this call
        // from throwing.
        fs::permissions(folder / "kept.cht", fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }
    static std::string read(const fs::path& path) {
        // Binary mode keeps CR LF as two bytes, so the tests compare what is really on disk.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

// Another ending is kept and added to, not replaced: Game.txt becomes Game.txt.cht.
TEST_F(EpsxeExport, TheNameEndsWithChtInAnyLetterCase) {
    EXPECT_EQ(cheatFileName("Game.CHT"), fs::path("Game.CHT"));
    EXPECT_EQ(cheatFileName("Game.txt"), fs::path("Game.txt.cht"));
    EXPECT_EQ(cheatFileName("Game"), fs::path("Game.cht"));
}

TEST_F(EpsxeExport, WritesExactlyTheBlockAndReplacesAnEarlierFile) {
    const std::string block = "#Demo#SLUS-00000\r\n\xA7R Joker\r\nD0000000 ????\r\n";
    // The first save makes demo.cht, so that the second has something to replace. The empty last
    // argument stands for no open database.
    EXPECT_TRUE(exportCheatFile(realFileSystem(), folder / "demo", "#Old#\r\n", {}).saved());
    const SaveOutcome outcome = exportCheatFile(realFileSystem(), folder / "demo", block, {});
    EXPECT_TRUE(outcome.saved());
    EXPECT_EQ(outcome.name, folder / "demo.cht");
    EXPECT_EQ(read(folder / "demo.cht"), block);
}

TEST_F(EpsxeExport, AReadOnlyFileIsNotReplaced) {
    std::ofstream(folder / "kept.cht") << "old";
    fs::permissions(folder / "kept.cht", fs::perms::owner_read);
    const SaveOutcome outcome = exportCheatFile(realFileSystem(), folder / "kept.cht", "#Demo#\r\n", {});
    EXPECT_EQ(outcome.status, SaveOutcome::Status::CannotReplace);
    EXPECT_EQ(outcome.message(), "Cannot replace " + (folder / "kept.cht").string() + "\r\nIt is marked read-only");
    EXPECT_EQ(read(folder / "kept.cht"), "old");
}

// The open database holds two games, and saving one over it would lose the other. The path with
// the extra point differs as text from the one passed as open, so the check has to look at the
// file rather than the spelling.
TEST_F(EpsxeExport, TheOpenDatabaseIsNeverReplacedByOneOfItsGames) {
    std::ofstream(folder / "codes.cht", std::ios::binary) << "#Demo#\r\n#Other#\r\n.end\r\n";
    // Reached through another spelling of the same file too.
    const SaveOutcome outcome =
        exportCheatFile(realFileSystem(), folder / "." / "codes", "#Demo#\r\n", folder / "codes.cht");
    EXPECT_EQ(outcome.message(),
              "Cannot replace " + (folder / "." / "codes.cht").string() + "\r\nIt is the open database");
    EXPECT_EQ(read(folder / "codes.cht"), "#Demo#\r\n#Other#\r\n.end\r\n");
}

TEST(EpsxeExportFaults, AFailedWriteLeavesAnEarlierFileAndIsReported) {
    const fs::path target = "/cheats/demo.cht";
    const std::string block = "#Demo#SLUS-00000\r\n\"New\r\n80000000 0001\r\n";
    // Each fault is tried with and without an earlier file, on a fresh file system each time so
    // that no fault carries over.
    for (const test::WriteFault& fault : test::kWriteFaults) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(fault.what) + (earlier ? ", replacing" : ", new file"));
            test::MemoryFileSystem files;
            files.folders.insert(target.parent_path());
            if (earlier) {
                files.addFile(target, "#Old#\r\n");
            }
            fault.injectInto(files, target.parent_path());
            const SaveOutcome outcome = exportCheatFile(files, "/cheats/demo", block, {});
            EXPECT_FALSE(outcome.saved());
            EXPECT_EQ(outcome.message(), target.string() + " couldn't be saved.\r\n" + fault.reason);
            // When the fault takes away the folder itself, the earlier file goes with it, so its
            // content is not asked for.
            if (fault.folder != test::WriteFault::Folder::Removed) {
                EXPECT_EQ(files.contentOf(target), earlier ? std::optional<std::string>("#Old#\r\n") : std::nullopt);
            }
            // With the fault gone the same save has to work, which shows that the failed attempt
            // left nothing that blocks the next.
            fault.clearFrom(files, target.parent_path());
            EXPECT_TRUE(exportCheatFile(files, "/cheats/demo", block, {}).saved());
            EXPECT_EQ(files.contentOf(target), block);
        }
    }
}

} // namespace
} // namespace kiv
