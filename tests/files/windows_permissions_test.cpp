// Who may replace a file on Windows: the read-only flag, the access list and other programs' handles.

#include "files/file_system.h"
#include "support/temp_directory.h"
#include "support/windows_files.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

namespace fs = std::filesystem;

class Permissions : public ::testing::Test {
protected:
    // Refused as "Cannot replace": the file and the folder stay as they were.
    void expectRefused(const fs::path& file) {
        const std::set<std::wstring> before = test::namesIn(dir.path());
        EXPECT_EQ(realFileSystem().replaceFile(file, "new").status, WriteResult::Status::ReadOnlyTarget);
        EXPECT_EQ(test::TempDirectory::read(file), "old");
        EXPECT_EQ(test::namesIn(dir.path()), before) << "a temporary file was left behind";
    }
    test::TempDirectory dir;
};

TEST_F(Permissions, AReadOnlyFileIsRefusedToAdministratorsToo) {
    const fs::path file = dir.write("db.inf", "old");
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    expectRefused(file);
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Permissions, AFileAnotherProgramHoldsWithoutLettingItGoIsInUse) {
    const fs::path file = dir.write("db.inf", "old");
    {
        // As most programs open a file: others may read it, not remove or rename it.
        const test::OpenFile held(file, FILE_SHARE_READ);
        ASSERT_TRUE(held.valid());
        expectRefused(file);
    }
    {
        // A reader that lets it be replaced, as the editor's own lock does.
        const test::OpenFile held(file, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(realFileSystem().replaceFile(file, "new").ok());
    }
    EXPECT_EQ(test::TempDirectory::read(file), "new");
}

TEST_F(Permissions, AFileThisUserMayNotWriteIsNotReplacedWhateverItsFolderAllows) {
    if (test::underWine()) {
        GTEST_SKIP() << "wine does not apply access lists: it maps them to POSIX modes, which its root ignores";
    }
    const fs::path file = dir.write("db.inf", "old");
    // Everyone may read it; nobody but the system may write it.
    ASSERT_TRUE(test::setAccessList(file, L"D:P(A;;FA;;;SY)(A;;FR;;;WD)"));
    expectRefused(file);
}

} // namespace
} // namespace kiv
