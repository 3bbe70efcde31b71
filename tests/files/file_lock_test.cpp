// The hold a changing program takes on a file, seen from another program.

#include "files/file_system.h"
#include "support/child_process.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kiv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 0: another program got no hold within the wait, and was told why and by whom (this test's program);
// 1: it got the hold.
int holdFromAnotherProgram(const fs::path& file) {
    const std::string holder = ": kivcore_tests (process " + std::to_string(::getpid()) + ")";
    test::ChildProcess other([&] {
        const LockResult result = realFileSystem().lockForChange(file, 50ms);
        if (!result.ok) {
            return result.heldElsewhere && result.error == std::string(kHeldElsewhere) + holder ? 0 : 2;
        }
        return result.lock.holds() ? 1 : 3;
    });
    return other.exitCode();
}

TEST(FileLock, AnotherProgramWaitsUntilTheHolderIsDone) {
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", "old");
    fs::create_symlink("db.inf", dir / "link.inf");
    {
        LockResult held = realFileSystem().lockForChange(file);
        ASSERT_TRUE(held.ok);
        ASSERT_TRUE(held.lock.holds());
        EXPECT_EQ(holdFromAnotherProgram(file), 0);
        // The same file behind a link is the same hold.
        EXPECT_EQ(holdFromAnotherProgram(dir / "link.inf"), 0);
    }
    EXPECT_EQ(holdFromAnotherProgram(file), 1);
}

TEST(FileLock, NothingIsHeldWhereNoFileCanBeReplaced) {
    test::TempDirectory dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A pipe without a writer would block an opening for reading: it is never opened.
    for (const fs::path& path : {dir / "missing.inf", dir / "pipe", dir.path()}) {
        const LockResult result = realFileSystem().lockForChange(path, 0ms);
        EXPECT_TRUE(result.ok) << path;
        EXPECT_FALSE(result.lock.holds()) << path;
    }
}

} // namespace
} // namespace kiv
