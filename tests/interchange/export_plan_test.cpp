/*
 * Checks that an export file is written completely or not at all. planExport turns cheat blocks
 * into planned files without touching a file system, and writePlannedFile then carries out one of
 * them. The fault test breaks an in-memory file system, expects a failed write, repairs it and
 * writes the same plan again. The other test covers a file that is already there.
 */
#include "cheats/crlf_lines.h"
#include "interchange/export_plan.h"
#include "support/write_faults.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

const std::string kBlock = crlfLines({"#Demo#SLUS-00001", "\"Lives", "80000000 0009"});
const std::filesystem::path kFolder = "/cheats";
const std::filesystem::path kTarget = kFolder / "SLUS-00001.cht";

TEST(ExportPlanFaults, AFailedWriteLeavesAnEarlierFileAndSaysWhy) {
    for (const test::WriteFault& fault : test::kWriteFaults) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(fault.what) + (earlier ? ", replacing" : ", new file"));
            test::MemoryFileSystem files;
            files.folders.insert(kFolder);
            if (earlier) {
                files.addFile(kTarget, "old");
            }
            // The fault comes after the folder and the earlier file are in place; otherwise it
            // could hit the preparation instead of the write.
            fault.injectInto(files, kFolder);
            std::vector<PlannedFile> planned = planExport({kBlock}, CheatTarget::DuckStation, kFolder);
            ASSERT_EQ(planned[0].path, kTarget);
            const ExportWrite write = writePlannedFile(files, planned[0], true, "/db/codelist.inf");
            EXPECT_EQ(write.status, ExportWrite::Status::Failed);
            EXPECT_EQ(write.outcome.message(), kTarget.string() + " couldn't be saved.\r\n" + fault.reason);
            // When the fault removes the folder, the earlier file has gone with it, so there is no
            // content to compare.
            if (fault.folder != test::WriteFault::Folder::Removed) {
                // A new file that failed must leave nothing under the target name, not even a
                // part.
                EXPECT_EQ(files.contentOf(kTarget), earlier ? std::optional<std::string>("old") : std::nullopt);
            }
            fault.clearFrom(files, kFolder);
            // The plan has to survive a failed write unchanged, so that the same object can be
            // tried again.
            EXPECT_EQ(writePlannedFile(files, planned[0], true, "/db/codelist.inf").status,
                      ExportWrite::Status::Written);
            EXPECT_EQ(files.contentOf(kTarget), planned[0].exported.file->bytes);
        }
    }
}

TEST(ExportPlan, KeepsAFileThatExistsUnlessToldToReplaceIt) {
    test::MemoryFileSystem files;
    files.folders.insert(kFolder);
    files.addFile(kTarget, "mine");
    std::vector<PlannedFile> planned = planExport({kBlock}, CheatTarget::DuckStation, kFolder);
    EXPECT_EQ(writePlannedFile(files, planned[0], false, "/db/codelist.inf").status, ExportWrite::Status::Kept);
    EXPECT_EQ(files.contentOf(kTarget), "mine");
    // Keeping the file adds a note to the plan itself, which is why the planned files aren't
    // const.
    ASSERT_EQ(planned[0].notes.size(), 1u);
    EXPECT_EQ(planned[0].notes[0].kind, LossKind::FileExists);
    EXPECT_EQ(writePlannedFile(files, planned[0], true, "/db/codelist.inf").status, ExportWrite::Status::Written);
}

} // namespace
} // namespace kiv
