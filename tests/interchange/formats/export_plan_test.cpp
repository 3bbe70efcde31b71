/*
 * Covers the step from a planned cheat file to a stored one. planExport turns game blocks into
 * PlannedFile entries with a path and the bytes to store, without touching a file system.
 * writePlannedFiles then stores them in order and returns an ExportWrite for each file it dealt
 * with, adding notes to the plan it was given. Because of that, a plan written twice still carries
 * the notes of the first write. The tests run on an in-memory file system and put the target
 * folder into it first.
 */
#include "interchange/formats/export_plan.h"
#include "support/crlf_text.h"
#include "support/write_faults.h"

#include <gtest/gtest.h>

#include <span>

using kiv::test::crlfLines;

namespace kiv {
namespace {

const std::string kBlock = crlfLines({"#Demo#SLUS-00001", "\"Lives", "80000000 0009"});
const std::filesystem::path kFolder = "/cheats";
const std::filesystem::path kTarget = kFolder / "SLUS-00001.cht";

// The span covers the caller's own object, so notes added by the write stay visible in the test's
// plan. The at(0) throws when no result comes back, which fails the test instead of reading past
// the end.
ExportWrite writeOne(FileSystem& fs, PlannedFile& file, bool replace) {
    const std::vector<ExportWrite> writes = writePlannedFiles(fs, std::span(&file, 1), replace, "/db/codelist.inf");
    return writes.at(0);
}

TEST(ExportPlanFaults, AFailedWriteLeavesAnEarlierFileAndSaysWhy) {
    for (const test::WriteFault& fault : test::kWriteFaults) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(fault.what) + (earlier ? ", replacing" : ", new file"));
            test::MemoryFileSystem files;
            files.folders.insert(kFolder);
            if (earlier) {
                files.addFile(kTarget, "old");
            }
            // The fault goes in after the old file is stored, so that it meets a target that
            // already exists.
            fault.injectInto(files, kFolder);
            std::vector<PlannedFile> planned = planExport({kBlock}, CheatFormat::DuckStation, kFolder);
            ASSERT_EQ(planned[0].path, kTarget);
            const ExportWrite write = writeOne(files, planned[0], true);
            EXPECT_EQ(write.status, ExportWrite::Status::Failed);
            EXPECT_EQ(write.outcome.message(), kTarget.string() + " couldn't be saved.\r\n" + fault.reason);
            // The content is not compared when the fault removes the folder. Otherwise the target
            // must still hold "old", or must not exist if it was new, so a failed write leaves no
            // half-written file under that name.
            if (fault.folder != test::WriteFault::Folder::Removed) {
                EXPECT_EQ(files.contentOf(kTarget), earlier ? std::optional<std::string>("old") : std::nullopt);
            }
            fault.clearFrom(files, kFolder);
            // The same plan is written again once the fault is gone: a failure must leave the plan
            // fit for another try.
            EXPECT_EQ(writeOne(files, planned[0], true).status, ExportWrite::Status::Written);
            EXPECT_EQ(files.contentOf(kTarget), planned[0].exported.file->bytes);
        }
    }
}

TEST(ExportPlan, KeepsAFileThatExistsUnlessToldToReplaceIt) {
    test::MemoryFileSystem files;
    files.folders.insert(kFolder);
    files.addFile(kTarget, "mine");
    std::vector<PlannedFile> planned = planExport({kBlock}, CheatFormat::DuckStation, kFolder);
    EXPECT_EQ(writeOne(files, planned[0], false).status, ExportWrite::Status::Kept);
    EXPECT_EQ(files.contentOf(kTarget), "mine");
    ASSERT_EQ(planned[0].notes.size(), 1u);
    EXPECT_EQ(planned[0].notes[0].kind, LossKind::FileExists);
    EXPECT_EQ(writeOne(files, planned[0], true).status, ExportWrite::Status::Written);
}

TEST(ExportPlan, OnlyAWrittenFileReportsWhatItsExportLost) {
    // PCSX files keep no game name: a loss of every export, reported only where a file was written.
    std::vector<PlannedFile> planned = planExport({kBlock}, CheatFormat::Pcsx, kFolder);
    ASSERT_EQ(planned[0].path, kTarget);
    // Without at least one event the last comparison would hold as 0 == 0 and prove nothing.
    ASSERT_FALSE(planned[0].exported.events.empty());
    test::MemoryFileSystem files;
    files.folders.insert(kFolder);
    files.addFile(kTarget, "mine");
    const ExportWrite kept = writeOne(files, planned[0], false);
    const std::vector<LossEvent> keptNotes = reportedNotes(planned[0], kept.status);
    ASSERT_EQ(keptNotes.size(), 1u);
    EXPECT_EQ(keptNotes[0].kind, LossKind::FileExists);
    // The kept write left its file-exists note in the plan. It goes here so that the count below
    // can be compared with the export's events alone.
    planned[0].notes.clear();
    const ExportWrite written = writeOne(files, planned[0], true);
    EXPECT_EQ(reportedNotes(planned[0], written.status).size(), planned[0].exported.events.size());
}

TEST(ExportPlan, WritesAllFilesAtOnceUpToTheFirstThatFails) {
    const std::vector<std::string> blocks = {
        crlfLines({"#Kept#SLUS-00001", "\"Lives", "80000000 0009"}),
        crlfLines({"#Written#SLUS-00002", "\"Lives", "80000000 0009"}),
        crlfLines({"#Fails#SLUS-00003", "\"Lives", "80000000 0009"}),
        crlfLines({"#Never#SLUS-00004", "\"Lives", "80000000 0009"}),
    };
    test::MemoryFileSystem files;
    files.folders.insert(kFolder);
    files.addFile(kFolder / "SLUS-00001.cht", "mine");
    // A folder with the name of the third file makes that write fail with "Is a directory".
    files.folders.insert(kFolder / "SLUS-00003.cht");
    std::vector<PlannedFile> planned = planExport({blocks.begin(), blocks.end()}, CheatFormat::DuckStation, kFolder);

    const std::vector<ExportWrite> writes = writePlannedFiles(files, planned, false, "/db/codelist.inf");
    // Four files give three results: the kept one does not stop the run, the failed one is
    // reported and ends it, and the fourth is not tried.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].status, ExportWrite::Status::Kept);
    EXPECT_EQ(writes[1].status, ExportWrite::Status::Written);
    EXPECT_EQ(writes[2].status, ExportWrite::Status::Failed);
    EXPECT_EQ(writes[2].outcome.message(),
              (kFolder / "SLUS-00003.cht").string() + " couldn't be saved.\r\nIs a directory");
    EXPECT_EQ(files.contentOf(kFolder / "SLUS-00001.cht"), "mine");
    EXPECT_EQ(files.contentOf(kFolder / "SLUS-00002.cht"), planned[1].exported.file->bytes);
    EXPECT_EQ(files.contentOf(kFolder / "SLUS-00004.cht"), std::nullopt);
}

} // namespace
} // namespace kiv
