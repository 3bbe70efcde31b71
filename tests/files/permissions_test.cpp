// Who may replace a file, and whose it stays. Some cases need an ordinary user, some need root: the
// suite runs as root in CI, and scripts/as-ordinary-user.sh runs these tests once more as an ordinary
// user, with files of another user made for them (KIV_FOREIGN_FILES).

#include "files/file_system.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kiv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAsRoot = "root may write any file: the run as an ordinary user covers this";

bool isRoot() {
    return ::geteuid() == 0;
}

// A folder of this user holding files of another user, or nothing.
std::optional<fs::path> foreignFiles() {
    const char* folder = std::getenv("KIV_FOREIGN_FILES");
    return folder && *folder ? std::optional<fs::path>(folder) : std::nullopt;
}

constexpr const char* kNoForeignFiles = "needs another user's files, as scripts/as-ordinary-user.sh makes them";

struct stat statusOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info;
}

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Files of another user in a folder of this one, for an ordinary user.
class PermissionsOfOthers : public ::testing::Test {
protected:
    void SetUp() override {
        if (isRoot()) {
            GTEST_SKIP() << kAsRoot;
        }
        if (!foreignFiles()) {
            GTEST_SKIP() << kNoForeignFiles;
        }
        folder = *foreignFiles();
    }
    std::optional<fs::path> folder;
};

TEST_F(PermissionsOfOthers, AFileThisUserMayNotWriteIsNotReplacedWhateverItsFolderAllows) {
    // Another user's 0644 file in a folder that this user may write.
    const fs::path file = *folder / "others.inf";
    const std::string before = test::TempDirectory::read(file);
    const std::size_t entries = entriesIn(*folder);
    EXPECT_EQ(realFileSystem().replaceFile(file, "new").status, WriteResult::Status::ReadOnlyTarget);
    EXPECT_EQ(test::TempDirectory::read(file), before);
    EXPECT_NE(statusOf(file).st_uid, ::geteuid());
    EXPECT_EQ(entriesIn(*folder), entries);
}

TEST_F(PermissionsOfOthers, AWriterWhoCannotKeepTheOwnerLeavesTheFileAsItWas) {
    // Another user's file that this user's group may write: replacing it would make it this user's.
    const fs::path file = *folder / "shared.inf";
    const std::string before = test::TempDirectory::read(file);
    const std::size_t entries = entriesIn(*folder);
    const WriteResult result = realFileSystem().replaceFile(file, "new");
    EXPECT_EQ(result.status, WriteResult::Status::Failed);
    EXPECT_EQ(result.error, "Its owner cannot be kept: Operation not permitted");
    EXPECT_EQ(test::TempDirectory::read(file), before);
    EXPECT_EQ(entriesIn(*folder), entries);
}

TEST(Permissions, AGroupMemberKeepsTheFilesGroup) {
    if (isRoot()) {
        GTEST_SKIP() << kAsRoot;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
    groups.resize(static_cast<std::size_t>(std::max(0, ::getgroups(static_cast<int>(groups.size()), groups.data()))));
    const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
    if (other == groups.end()) {
        GTEST_SKIP() << "this user is in no group but its own";
    }
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", "old");
    ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), *other), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(realFileSystem().replaceFile(file, "new").ok());
    EXPECT_EQ(statusOf(file).st_gid, *other);
    EXPECT_EQ(statusOf(file).st_mode & 07777, 0640U);
}

TEST(Permissions, RootKeepsTheOwnerGroupAndModeOfAnotherUsersFile) {
    if (!isRoot()) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", "old");
    ASSERT_EQ(::chown(file.c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(realFileSystem().replaceFile(file, "new").ok());
    const struct stat info = statusOf(file);
    EXPECT_EQ(info.st_uid, 4242U);
    EXPECT_EQ(info.st_gid, 4343U);
    EXPECT_EQ(info.st_mode & 07777, 0600U);
    EXPECT_EQ(test::TempDirectory::read(file), "new");
}

TEST(Permissions, AFolderThisUserCannotWriteFailsTheSave) {
    if (isRoot()) {
        GTEST_SKIP() << kAsRoot;
    }
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", "old");
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const WriteResult result = realFileSystem().replaceFile(file, "new");
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(result.status, WriteResult::Status::Failed);
    EXPECT_EQ(result.error, "Permission denied");
    EXPECT_EQ(test::TempDirectory::read(file), "old");
}

} // namespace
} // namespace kiv
