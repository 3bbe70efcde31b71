// The real file layer's replace on Windows: which file a path leads to, what it refuses before writing
// anything, and what the new file keeps of the old one.

#include "files/file_system.h"
#include "support/temp_directory.h"
#include "support/windows_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace kiv {
namespace {

namespace fs = std::filesystem;

// Googletest builds a new fixture object for each test, so the folder listings a test compares
// hold the entries of its own folder and nothing from the tests before it.
class SafeReplace : public ::testing::Test {
protected:
    // Every name in the folder: a leftover temporary file shows up here.
    std::set<std::wstring> entries() const { return test::namesIn(dir.path()); }

    test::TempDirectory dir;
    FileSystem& files = realFileSystem();
};

// Reads through the file layer under test. A failed read comes back as text with its reason, so
// the comparison in a test fails with that reason on show.
std::string readBack(const fs::path& file) {
    const ReadResult read = realFileSystem().readWholeFile(file);
    return read.ok ? read.data : "(unreadable: " + read.error + ")";
}

TEST_F(SafeReplace, SavesNamesUpToTheLongestAFolderAllows) {
    // Deep enough that every name below passes the 260 characters a plain Windows path may have.
    fs::path folder = dir.path();
    // Four nested folders of 40 characters add 4 * 41 = 164 with their separators; the shortest
    // name below adds 237 more, which makes 401 before the temporary folder's own path is counted.
    // CreateDirectoryW makes just the last folder of a path, so the levels are made from the
    // outside in.
    for (int depth = 0; depth < 4; ++depth) {
        folder /= std::wstring(40, static_cast<wchar_t>(L'a' + depth));
        ASSERT_TRUE(::CreateDirectoryW(test::longForm(folder).c_str(), nullptr));
    }
    for (const std::size_t length : {236U, 250U, 255U}) {
        SCOPED_TRACE(length);
        // The ending takes four of the characters: for 255 the name is 251 times "n" and then
        // ".inf".
        const std::wstring name = std::wstring(length - 4, L'n') + L".inf";
        const fs::path file = folder / name;
        // The first save creates the file and the second replaces it, so both ways are tried at
        // each length.
        const WriteResult fresh = files.replaceFile(file, "old");
        ASSERT_TRUE(fresh.ok()) << fresh.error;
        const WriteResult replaced = files.replaceFile(file, "new");
        ASSERT_TRUE(replaced.ok()) << replaced.error;
        EXPECT_EQ(readBack(file), "new");
        EXPECT_TRUE(fileExists(file));
        EXPECT_EQ(test::namesIn(folder), std::set<std::wstring>{name});
        // Without this the next length would find two names in the folder, and the check for a
        // single name would fail.
        ASSERT_TRUE(::DeleteFileW(test::longForm(file).c_str()));
    }
}

TEST_F(SafeReplace, SavesInAFolderNamedOutsideWindows1252) {
    const fs::path folder = dir.path() / pathFromUtf8("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF \xCE\x95\xCE\xBB");
    fs::create_directory(folder);
    const fs::path file = folder / pathFromUtf8("\xE6\x97\xA5\xE6\x9C\xAC.inf");
    ASSERT_TRUE(files.replaceFile(file, "old").ok());
    ASSERT_TRUE(files.replaceFile(file, "new").ok());
    EXPECT_EQ(readBack(file), "new");
    // The expected name is spelled in UTF-16, so a wrong conversion from UTF-8 shows here, though
    // saving and reading back through the same wrong name would still agree.
    EXPECT_EQ(test::namesIn(folder), std::set<std::wstring>{L"\u65E5\u672C.inf"});
}

TEST_F(SafeReplace, RefusesAnythingButARegularFileOrANewFileInARealFolder) {
    // The process ID keeps two runs of the tests at the same time from meeting on one pipe name.
    const std::wstring pipeName = L"\\\\.\\pipe\\kiv-test-" + std::to_wstring(::GetCurrentProcessId());
    // The pipe has to stay open until the read checks are done, since its name goes away with its
    // last handle.
    const HANDLE pipe = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    fs::create_directory(dir / "folder");
    // Device names are tried bare and inside a real folder. The paths for the stream and the
    // closing backslash are joined as text, so that they reach the file layer exactly as spelled.
    const std::pair<fs::path, std::string> cases[] = {
        {"NUL", "Not a regular file"},
        {"CON", "Not a regular file"},
        {"COM1", "Not a regular file"},
        {dir / "nul", "Not a regular file"},
        {pipeName, "Not a regular file"},
        {"\\\\.\\C:", "Not a regular file"},
        {dir.path().native() + L"\\db.inf:stream", "Not a regular file"},
        {dir / "folder", "Is a directory"},
        {dir.path().native() + L"\\", "Is a directory"},
    };
    const std::set<std::wstring> before = entries();
    for (const auto& [path, reason] : cases) {
        const WriteResult result = files.replaceFile(path, "new");
        EXPECT_EQ(result.status, WriteResult::Status::Failed) << path;
        EXPECT_EQ(result.error, reason) << path;
    }
    // Nor is a device read, which could hold the program or never end.
    for (const fs::path& device : {fs::path("NUL"), fs::path("CON"), fs::path(pipeName)}) {
        const ReadResult read = files.readWholeFile(device);
        EXPECT_FALSE(read.ok) << device;
        EXPECT_EQ(read.error, "Not a regular file") << device;
    }
    EXPECT_EQ(entries(), before);
    ::CloseHandle(pipe);
}

TEST_F(SafeReplace, WritesTheFileALinkLeadsToAndKeepsTheLink) {
    fs::create_directory(dir / "real");
    // A link may be made before its target exists, so this probe needs no db.inf. It finds out
    // whether links can be made at all before any case depends on them.
    if (!test::makeLink(dir / "probe.inf", "real\\db.inf")) {
        GTEST_SKIP() << "this system makes no symbolic links here (wine, or no right to make them)";
    }
    fs::remove(dir / "probe.inf");
    struct Case {
        const char* what;
        // Run inside the loop, not while the table is built: the cases share the name link.inf and
        // need the folder cleared between them.
        std::function<void()> makeLinks;
        // Relative to the test's folder.
        fs::path written; // the file that gets the text
    };
    const Case cases[] = {
        {"link to a file in another folder", [&] { test::makeLink(dir / "link.inf", "real\\db.inf"); }, "real\\db.inf"},
        {"chain of links, one absolute",
         [&] {
             test::makeLink(dir / "link.inf", dir / "middle.inf");
             test::makeLink(dir / "middle.inf", "real\\db.inf");
         },
         "real\\db.inf"},
        {"dangling link: its file is created", [&] { test::makeLink(dir / "link.inf", "real\\new.inf"); },
         "real\\new.inf"},
        {"link through a linked folder",
         [&] {
             // Windows tells links to folders from links to files, hence the extra argument here.
             test::makeLink(dir / "folder", "real", true);
             test::makeLink(dir / "link.inf", "folder\\db.inf");
         },
         "real\\db.inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, because the end of the loop empties the folder "real".
        dir.write("real/db.inf", "old");
        c.makeLinks();
        ASSERT_TRUE(files.replaceFile(dir / "link.inf", "new").ok());
        EXPECT_EQ(readBack(dir.path() / c.written), "new");
        // The attributes are those of the link itself; a plain file put in its place would not
        // have this flag.
        EXPECT_NE(test::attributesOf(dir / "link.inf") & FILE_ATTRIBUTE_REPARSE_POINT, 0U) << "the link was replaced";
        // The dangling link adds new.inf beside db.inf, which makes two; the other cases overwrite
        // db.inf and leave one. A leftover temporary file would raise either count.
        EXPECT_EQ(test::namesIn(dir / "real").size(), c.written.filename() == "db.inf" ? 1U : 2U);
        // RemoveDirectoryW takes away a link to a folder and fails on a link to a file, which
        // DeleteFileW then removes. Neither follows the link, so "real" is untouched until the
        // lines below.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename() != "real") {
                ::RemoveDirectoryW(entry.path().c_str()) || ::DeleteFileW(entry.path().c_str());
            }
        }
        fs::remove_all(dir / "real");
        fs::create_directory(dir / "real");
    }
}

TEST_F(SafeReplace, RefusesLoopsAndLinksToNowhereBeforeWritingAnything) {
    if (!test::makeLink(dir / "a.inf", "b.inf")) {
        GTEST_SKIP() << "this system makes no symbolic links here (wine, or no right to make them)";
    }
    test::makeLink(dir / "b.inf", "a.inf");
    // Here the folder itself is missing, unlike the dangling link above, whose folder exists and
    // whose file can be created.
    test::makeLink(dir / "nowhere.inf", "missing\\db.inf");
    const std::set<std::wstring> before = entries();
    const WriteResult loop = files.replaceFile(dir / "a.inf", "new");
    EXPECT_EQ(loop.status, WriteResult::Status::Failed);
    EXPECT_EQ(loop.error, "Too many levels of symbolic links");
    const WriteResult nowhere = files.replaceFile(dir / "nowhere.inf", "new");
    EXPECT_EQ(nowhere.status, WriteResult::Status::Failed);
    EXPECT_FALSE(nowhere.error.empty());
    EXPECT_EQ(entries(), before);
}

TEST_F(SafeReplace, KeepsTheAttributesOfTheFile) {
    const fs::path file = dir.write("db.inf", "old");
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    // The control: it shows that the flags come from the old file and are not set on whatever is
    // saved.
    const fs::path plain = dir.write("plain.inf", "old");
    ASSERT_TRUE(files.replaceFile(file, "new").ok());
    ASSERT_TRUE(files.replaceFile(plain, "new").ok());
    EXPECT_EQ(readBack(file), "new");
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    EXPECT_EQ(test::attributesOf(file) & kKept, kKept);
    EXPECT_EQ(test::attributesOf(plain) & kKept, 0U);
    EXPECT_EQ(entries(), (std::set<std::wstring>{L"db.inf", L"plain.inf"}));
}

// The file's access list in the system's text form.
std::string accessListOf(const fs::path& file) {
    // The system allocates both the descriptor and its text form; each is released with LocalFree
    // once the text has been copied into the string.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS) {
        return "(none)";
    }
    LPWSTR text = nullptr;
    ::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                           &text, nullptr);
    std::string list = text ? fs::path(text).string() : "(none)";
    ::LocalFree(text);
    ::LocalFree(descriptor);
    return list;
}

TEST_F(SafeReplace, KeepsTheAccessListAndTheStreamsOfTheFile) {
    if (test::underWine()) {
        GTEST_SKIP() << "wine keeps neither access lists (it maps them to POSIX modes) nor named streams";
    }
    const fs::path file = dir.write("db.inf", "old");
    // A named stream belongs to the file, not to the folder, so a new file under the old name has
    // it only if the replace carries it over.
    dir.write("db.inf:notes", "kept");
    // Everyone may read; administrators, the system and the owner may do anything.
    ASSERT_TRUE(test::setAccessList(file, L"D:P(A;;FA;;;BA)(A;;FA;;;SY)(A;;FA;;;OW)(A;;FR;;;WD)"));
    // Taken from the system after the list is set, as its text form may differ from the one given
    // above.
    const std::string before = accessListOf(file);

    ASSERT_TRUE(files.replaceFile(file, "new").ok());
    EXPECT_EQ(readBack(file), "new");
    EXPECT_EQ(accessListOf(file), before);
    EXPECT_EQ(test::TempDirectory::read(dir / "db.inf:notes"), "kept");
}

TEST_F(SafeReplace, TheStampTellsAReplacementAndAnEditFromTheSameFile) {
    const fs::path file = dir.write("db.inf", "old");
    const std::optional<FileStamp> first = files.stampOf(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(files.stampOf(file), first);
    EXPECT_EQ(first->size, 3U);
    ASSERT_TRUE(files.replaceFile(file, "new").ok());
    const std::optional<FileStamp> replaced = files.stampOf(file);
    ASSERT_TRUE(replaced);
    // "old" and "new" are both 3 bytes long, so the size cannot tell them apart; the inode does.
    EXPECT_NE(replaced->inode, first->inode);
    EXPECT_EQ(replaced->device, first->device);
    // Writing in place keeps the inode, but the size goes from 3 to 15 bytes, so the stamps differ
    // even if the clock has not moved on.
    dir.write("db.inf", "edited in place");
    const std::optional<FileStamp> edited = files.stampOf(file);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->inode, replaced->inode);
    EXPECT_NE(edited, replaced);
    EXPECT_FALSE(files.stampOf(dir / "missing.inf"));
}

} // namespace
} // namespace kiv
