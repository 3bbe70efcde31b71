// A save that ends half-way on Windows: the old file stays, and no temporary file outlives the save, or
// the next one.

#include "files/file_system.h"
#include "files/windows_file_steps.h"
#include "support/program_run.h"
#include "support/temp_directory.h"
#include "support/windows_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace kiv {
namespace {

namespace fs = std::filesystem;

bool holdsTemporaryFile(const fs::path& folder) {
    for (const std::wstring& name : test::namesIn(folder)) {
        if (name.starts_with(L".kiv-")) {
            return true;
        }
    }
    return false;
}

TEST(InterruptedSave, AKilledSaveLeavesTheOldFileAndNoTemporaryFile) {
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", "old");
    test::RunningProgram save(SAVE_PROGRAM, {file.string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!holdsTemporaryFile(dir.path()) && save.runsAfter(0) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(::TerminateProcess(save.process(), 9)) << "the save was over before it could be ended";
    EXPECT_EQ(save.finish().exitCode, 9);
    // Nothing could clean up after a killed program: the system deletes the file when it closes the
    // program's handles (wine does so just after the program has ended).
    for (int wait = 0; wait < 100 && test::namesIn(dir.path()).size() > 1; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(test::namesIn(dir.path()), std::set<std::wstring>{L"db.inf"});
    EXPECT_EQ(test::TempDirectory::read(file), "old");
}

TEST(InterruptedSave, NoSaveBeginsOnceTheConsoleEndedTheProgram) {
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", "old");
    const test::ProgramRun run = test::runProgram(SAVE_PROGRAM, {"--after-console-end", file.string()});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "The program is ending");
    EXPECT_EQ(test::namesIn(dir.path()), std::set<std::wstring>{L"db.inf"});
    EXPECT_EQ(test::TempDirectory::read(file), "old");
}

// The ID of a program that has ended.
DWORD endedProgram() {
    test::RunningProgram ended(KIVDB_PROGRAM, {"--version"});
    const DWORD id = ::GetProcessId(ended.process());
    ended.finish();
    return id;
}

TEST(InterruptedSave, TheNextSaveRemovesWhatASaveOfTheSameFileLeftWhenItsProgramEnded) {
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", "old");
    dir.write("other.inf", "other");
    // A program ended between giving its file up to the system and putting it in place leaves it.
    auto leftover = [&](const wchar_t* target, DWORD writer) {
        const std::wstring name = windows::temporaryPrefix(target) + std::to_wstring(writer) + L"-0123456789ab.tmp";
        std::ofstream(dir.path() / name) << "left";
        return name;
    };
    const DWORD ended = endedProgram();
    leftover(L"db.inf", ended);
    const std::wstring others = leftover(L"other.inf", ended);
    // One whose writer still runs: kivdb, waiting for the hold on the file.
    std::optional<test::RunningProgram> waiting;
    std::wstring running;
    {
        const LockResult held = realFileSystem().lockForChange(file);
        waiting.emplace(KIVDB_PROGRAM, std::vector<std::string>{"sort", file.string()});
        running = leftover(L"db.inf", ::GetProcessId(waiting->process()));
        ASSERT_TRUE(realFileSystem().replaceFile(file, "#New#\r\n.end\r\n").ok());
    }
    EXPECT_EQ(waiting->finish().exitCode, 0);
    // The other file's leftover is that file's save to remove.
    EXPECT_EQ(test::namesIn(dir.path()), (std::set<std::wstring>{L"db.inf", L"other.inf", others, running}));
}

} // namespace
} // namespace kiv
