// The open file changed by another program: the document notices it, reloads it or merges its changes,
// each as one step of the history, and then stands on the file as it read it.

#include "database/document.h"
#include "edit_game.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

const std::string kAlpha = "#Alpha#SLUS-00001\r\n\"Health\r\n80000000 0001\r\n";
const std::string kBeta = "#Beta#SLUS-00002\r\n\"Money\r\n80000002 0002\r\n";
const std::string kGamma = "#Gamma#SLUS-00003\r\n\"Jump\r\n80000003 0003\r\n";
const std::string kEnd = ".end\r\n";

class TheirChangesTest : public ::testing::Test {
protected:
    test::TempDirectory dir;
    Document document;
    std::filesystem::path file;

    void SetUp() override {
        file = dir.write("codelist.inf", kAlpha + kBeta + kEnd);
        ASSERT_TRUE(document.load(file).ok);
    }
    // As another program writes it: a new file put in place.
    void writeTheirs(const std::string& bytes) {
        ASSERT_EQ(realFileSystem().replaceFile(file, bytes).status, WriteResult::Status::Written);
    }
};

TEST_F(TheirChangesTest, AChangeIsNoticedUntilTheDocumentStandsOnItAgain) {
    EXPECT_FALSE(document.changedOnDisk());
    writeTheirs(kAlpha + kBeta + kGamma + kEnd);
    EXPECT_TRUE(document.changedOnDisk());
    ASSERT_TRUE(document.reload().ok);
    EXPECT_FALSE(document.changedOnDisk());
    // Its own save is no change by another program.
    test::editGame(document, "Alpha#SLUS-00001", "\"Added");
    ASSERT_TRUE(document.saveDatabase(file).saved());
    EXPECT_FALSE(document.changedOnDisk());
}

TEST_F(TheirChangesTest, ReloadIsAStepThatUndoTakesBack) {
    test::editGame(document, "Alpha#SLUS-00001", "\"Ours");
    document.checkIn();
    const std::string ours = document.text();
    writeTheirs(kBeta + kGamma + kEnd);
    ASSERT_TRUE(document.reload().ok);
    EXPECT_EQ(document.text(), kBeta + kGamma + kEnd);
    EXPECT_FALSE(document.modified());
    ASSERT_NE(document.history().nextUndo(), nullptr);
    EXPECT_EQ(document.history().nextUndo()->name.text(), "Reload");
    document.undo();
    EXPECT_EQ(document.text(), ours);
    EXPECT_TRUE(document.modified());
    document.redo();
    EXPECT_EQ(document.text(), kBeta + kGamma + kEnd);
    EXPECT_FALSE(document.modified());
}

TEST_F(TheirChangesTest, MergeTakesTheirChangesAndOursAsOneStep) {
    test::editGame(document, "Alpha#SLUS-00001", "\"Ours");
    const std::string ourAlpha = kAlpha + "\"Ours\r\n";
    const std::string theirBeta = "#Beta#SLUS-00002\r\n\"More Money\r\n80000002 0002\r\n";
    writeTheirs(kAlpha + theirBeta + kGamma + kEnd);
    std::string error;
    std::optional<TheirChanges> changes = document.theirChanges(error);
    ASSERT_TRUE(changes);
    EXPECT_TRUE(changes->merge().conflicts().empty());
    EXPECT_EQ(changes->merge().takenFromTheirs(), 2u);
    EXPECT_TRUE(document.mergeTheirChanges(std::move(*changes), {}));
    EXPECT_EQ(document.text(), ourAlpha + theirBeta + kGamma + kEnd);
    EXPECT_TRUE(document.modified()); // the file lacks our change
    EXPECT_FALSE(document.changedOnDisk());
    EXPECT_EQ(document.history().nextUndo()->name.text(), "Merge Their Changes");
    document.undo();
    EXPECT_EQ(document.text(), ourAlpha + kBeta + kEnd);
    // Undone, no step is the file on disk any more.
    EXPECT_TRUE(document.modified());
    document.undo();
    EXPECT_TRUE(document.modified());

    // A later change merges against the file as it was read then.
    document.redo();
    document.redo();
    writeTheirs(kAlpha + theirBeta + kEnd);
    changes = document.theirChanges(error);
    ASSERT_TRUE(changes);
    document.mergeTheirChanges(std::move(*changes), {});
    EXPECT_EQ(document.text(), ourAlpha + theirBeta + kEnd);
}

TEST_F(TheirChangesTest, AConflictKeepsOursUnlessTheirsIsChosen) {
    test::editGame(document, "Beta#SLUS-00002", "\"Ours");
    const std::string theirBeta = "#Beta#SLUS-00002\r\n\"Theirs\r\n";
    writeTheirs(kAlpha + theirBeta + kEnd);
    std::string error;
    std::optional<TheirChanges> changes = document.theirChanges(error);
    ASSERT_TRUE(changes);
    ASSERT_EQ(changes->merge().conflicts().size(), 1u);
    EXPECT_EQ(changes->merge().conflicts()[0].key, "Beta#SLUS-00002");
    EXPECT_EQ(changes->merge().conflicts()[0].ours, kBeta + "\"Ours\r\n");
    EXPECT_EQ(changes->merge().conflicts()[0].theirs, theirBeta);
    document.mergeTheirChanges(std::move(*changes), {true});
    EXPECT_EQ(document.text(), kAlpha + theirBeta + kEnd);
    EXPECT_FALSE(document.modified()); // the text is the file's now

    std::filesystem::remove(file);
    EXPECT_FALSE(document.theirChanges(error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace kiv
