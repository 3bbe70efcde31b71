/*
 * Runs whole exports through exportCheatFiles and checks what it reports and what it leaves on
 * disk. Each test passes game blocks to exportInto, which fills an ExportRequest, gathers the
 * games handed to the callback and keeps the returned summary. The expectations then compare
 * statuses, notes and counts with the contents of an in-memory file system. That file system lives
 * on between the exports of a test, so a later export meets the files an earlier one wrote.
 */
#include "interchange/formats/export_run.h"
#include "support/crlf_text.h"
#include "support/write_faults.h"

#include <gtest/gtest.h>

using kiv::test::crlfLines;

namespace kiv {
namespace {

const std::string kBlock = crlfLines({"#Demo#SLUS-00001", "\"Lives", "80000000 0009"});
const std::filesystem::path kFolder = "/cheats";
const std::filesystem::path kTarget = kFolder / "SLUS-00001.cht";

std::string block(std::string_view header) {
    return crlfLines({header, "\"Lives", "80000000 0009"});
}

// Holds the outcome of one export: the totals, and the games in the order the callback received
// them.
struct Exported {
    ExportSummary summary;
    std::vector<ExportedGame> games;
    // "status kind detail|" for each note of each game.
    std::string notes() const {
        // Kind and detail are joined by a space and closed by "|", and a game without notes adds
        // nothing. One string comparison therefore checks the number, the order and the wording of
        // the notes.
        std::string text;
        for (const ExportedGame& game : games) {
            for (const LossEvent& note : game.notes) {
                text += std::string(lossKindName(note.kind)) + " " + note.detail + "|";
            }
        }
        return text;
    }
};

Exported exportInto(FileSystem& fs, const std::vector<std::string>& blocks, CheatFormat format, bool replace,
                    const std::filesystem::path& database = "/db/codelist.inf") {
    Exported result;
    // The views point into the strings of blocks, which the caller keeps alive until the export
    // has returned.
    const std::vector<std::string_view> views(blocks.begin(), blocks.end());
    ExportRequest request;
    request.format = format;
    request.folder = kFolder;
    request.replace = replace;
    request.database = database;
    result.summary =
        exportCheatFiles(fs, views, request, [&](ExportedGame&& game) { result.games.push_back(std::move(game)); });
    return result;
}

// A file that cannot be written is a note, its old file stays, and the export goes on with the next game.
TEST(ExportRunFaults, AFileThatCannotBeWrittenIsANoteAndTheExportGoesOn) {
    for (const test::WriteFault& fault : test::kWriteFaults) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(fault.what) + (earlier ? ", replacing" : ", new file"));
            test::MemoryFileSystem files;
            files.folders.insert(kFolder);
            if (earlier) {
                files.addFile(kTarget, "old");
            }
            fault.injectInto(files, kFolder);
            const Exported failed =
                exportInto(files, {kBlock, block("#Next#SLUS-00002")}, CheatFormat::DuckStation, true);
            // Both games are reported although the first one failed, and both count as failed,
            // since the fault is still in place for the second.
            ASSERT_EQ(failed.games.size(), 2u);
            EXPECT_EQ(failed.games[0].status, ExportedGame::Status::Failed);
            EXPECT_EQ(failed.summary.failed, 2u);
            // The reason for the failure is the last note of the game, so notes put before it do
            // not disturb this check.
            EXPECT_EQ(failed.games[0].notes.back().detail, kTarget.string() + " cannot be written: " + fault.reason);
            if (fault.folder != test::WriteFault::Folder::Removed) {
                EXPECT_EQ(files.contentOf(kTarget), earlier ? std::optional<std::string>("old") : std::nullopt);
            }
            // With the fault gone the same target can be written, so the failed export left
            // nothing behind that blocks the next one.
            fault.clearFrom(files, kFolder);
            const Exported written = exportInto(files, {kBlock}, CheatFormat::DuckStation, true);
            EXPECT_EQ(written.games.at(0).status, ExportedGame::Status::Written);
            EXPECT_EQ(written.summary.files, 1u);
            EXPECT_NE(files.contentOf(kTarget), std::nullopt);
        }
    }
}

TEST(ExportRun, KeepsWhatMustStayAndWritesTheRest) {
    test::MemoryFileSystem files;
    files.folders.insert(kFolder);
    files.addFile(kFolder / "SLUS-00001.cht", "mine");
    // A folder takes the name of the third file, so no write to that path can succeed, with or
    // without replacing.
    files.folders.insert(kFolder / "SLUS-00003.cht");
    files.addFile(kFolder / "SLUS-00004.cht", "the database");
    files.readOnlyFiles.insert(kFolder / "SLUS-00005.cht");
    files.addFile(kFolder / "SLUS-00005.cht", "read-only");
    const std::vector<std::string> blocks = {
        block("#Kept#SLUS-00001"),     block("#Written#SLUS-00002"),  block("#Folder#SLUS-00003"),
        block("#Database#SLUS-00004"), block("#ReadOnly#SLUS-00005"), block("#After#SLUS-00006"),
    };
    // Keeping has to come first, as both rounds share one file system. If the replacing round ran
    // before it, "mine" would be gone and files 2 and 6 would already exist, so they would be kept
    // where this round expects them written.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "--replace" : "keeping");
        const Exported exported =
            exportInto(files, blocks, CheatFormat::DuckStation, replace, kFolder / "SLUS-00004.cht");
        using Status = ExportedGame::Status;
        std::vector<Status> statuses;
        for (const ExportedGame& game : exported.games) {
            statuses.push_back(game.status);
        }
        // Only two games change with the flag: file 1 goes from kept to written, and the read-only
        // file 5 from kept to failed, because only replacing tries to write it. File 4 is kept in
        // both rounds, as its path is the one given as the database. File 6 is written after all
        // of these, so neither a kept nor a failed game ends the export.
        EXPECT_EQ(statuses,
                  (std::vector<Status>{replace ? Status::Written : Status::Kept, Status::Written, Status::Failed,
                                       Status::Kept, replace ? Status::Failed : Status::Kept, Status::Written}));
        EXPECT_EQ(files.contentOf(kFolder / "SLUS-00004.cht"), "the database");
        EXPECT_EQ(files.contentOf(kFolder / "SLUS-00005.cht"), "read-only");
        // The total counts all six games, whatever became of their files.
        EXPECT_EQ(exported.summary.games, blocks.size());
        if (replace) {
            EXPECT_NE(files.contentOf(kFolder / "SLUS-00001.cht"), "mine");
        } else {
            EXPECT_EQ(files.contentOf(kFolder / "SLUS-00001.cht"), "mine");
            EXPECT_EQ(exported.games[0].notes.at(0).detail, (kFolder / "SLUS-00001.cht").string() + " exists: kept");
        }
        EXPECT_EQ(exported.games[3].notes.at(0).detail, (kFolder / "SLUS-00004.cht").string() + " is the database");
    }
}

TEST(ExportRun, OnlyAWrittenFileReportsWhatItsExportLost) {
    // PCSX files keep no game name: a loss of every export, reported only where a file was written.
    test::MemoryFileSystem files;
    files.folders.insert(kFolder);
    files.addFile(kTarget, "mine");
    const Exported kept = exportInto(files, {kBlock}, CheatFormat::Pcsx, false);
    // The kept file gives its own note and nothing about the lost name, since no file without that
    // name was made.
    EXPECT_EQ(kept.notes(), "file-exists " + kTarget.string() + " exists: kept|");
    const Exported written = exportInto(files, {kBlock}, CheatFormat::Pcsx, true);
    EXPECT_EQ(written.notes(), "name-not-carried PCSX files keep no game name|");
    EXPECT_EQ(written.summary.cheats, 1u);
}

// The names of the plan: numbered, or left out for an earlier game or for a serial DuckStation would load
// the file for.
TEST(ExportRun, NamesTheFilesAsThePlanSays) {
    test::MemoryFileSystem files;
    files.folders.insert(kFolder);
    const std::vector<std::string> blocks = {
        block("#Same#SLUS-00001"),
        block("#Same#SLUS-00001"),
        block("#Other#SLUS-000011"),
        block("#Lone#SLUS-00002"),
    };
    const Exported duckStation = exportInto(files, blocks, CheatFormat::DuckStation, false);
    // The second block has the serial of the first and so the same file name. SLUS-000011 begins
    // with SLUS-00001, so its file would match the shorter serial too. That leaves two files, for
    // SLUS-00001 and SLUS-00002.
    EXPECT_EQ(duckStation.notes(),
              "game-not-exported SLUS-00001.cht is written for an earlier game of this export already|"
              "game-not-exported SLUS-000011.cht is not written: DuckStation would load it for SLUS-00001 too|");
    EXPECT_EQ(duckStation.summary.files, 2u);
    // Libretro files are named after the game, not the serial. The third name differs from the
    // others only in case and still counts as a repeat: it gets the number 3 but keeps its own
    // spelling.
    const Exported libretro =
        exportInto(files, {block("#Same#A"), block("#Same#B"), block("#same#C")}, CheatFormat::Libretro, false);
    EXPECT_EQ(files.contentOf(kFolder / "Same (2).cht").has_value(), true);
    EXPECT_EQ(files.contentOf(kFolder / "same (3).cht").has_value(), true);
    EXPECT_EQ(libretro.summary.files, 3u);
}

} // namespace
} // namespace kiv
