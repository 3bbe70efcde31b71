// A run over many cheat files that another thread follows and stops.

#include "interchange/formats/cheat_import.h"
#include "support/cheat_file_fixture.h"
#include "support/forwarding_file_system.h"
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using test::lfLines;

// Stops the run while the file of the given name is read.
class StoppingFileSystem final : public test::ForwardingFileSystem {
public:
    StoppingFileSystem(FileSystem& inner, FilesRun& run, std::filesystem::path stopAt)
        : ForwardingFileSystem(inner), run_(run), stopAt_(std::move(stopAt)) {}
    ReadResult readWholeFile(const std::filesystem::path& path) override {
        ++reads;
        // The flag is set before the read is passed on, so the stop arrives when this file is
        // already begun and its content still comes back whole.
        if (path == stopAt_) {
            run_.stopped = true;
        }
        return ForwardingFileSystem::readWholeFile(path);
    }
    // Counts each read passed on, the stopping one included, which shows whether a later file was
    // opened at all.
    int reads = 0;

private:
    FilesRun& run_;
    std::filesystem::path stopAt_;
};

TEST(CheatFilesRun, CountsTheFilesDoneAndLeavesThoseNotBegunOnceStopped) {
    test::MemoryFileSystem memory;
    std::vector<CheatFileSource> sources;
    for (const char* name : {"/cheats/SLUS-00001.cht", "/cheats/SLUS-00002.cht", "/cheats/SLUS-00003.cht"}) {
        memory.addFile(name, lfLines({"[Infinite Lives]", "Type = Gameshark", "80000000 0001"}));
        sources.push_back({name, false});
    }

    FilesRun whole;
    const std::vector<FileImport> all = importCheatFiles(memory, sources, {}, 1, &whole);
    EXPECT_EQ(whole.done, 3u);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].games.size(), 1u);

    FilesRun stopped;
    StoppingFileSystem stopping(memory, stopped, sources[1].path);
    const std::vector<FileImport> part = importCheatFiles(stopping, sources, {}, 1, &stopped);
    // The first file and the one that raises the stop are read; the third is never opened.
    EXPECT_EQ(stopping.reads, 2);
    EXPECT_EQ(stopped.done, 2u); // the file being read when the stop came is finished
    // The result has one entry per source even after a stop, so positions still match the sources.
    // The file not begun keeps an entry without format, games, notes or error.
    ASSERT_EQ(part.size(), 3u);
    EXPECT_EQ(part[1].games.size(), 1u);
    EXPECT_FALSE(part[2].format);
    EXPECT_TRUE(part[2].games.empty());
    EXPECT_TRUE(part[2].notes.empty());
    EXPECT_TRUE(part[2].error.empty());
}

} // namespace
} // namespace kiv
