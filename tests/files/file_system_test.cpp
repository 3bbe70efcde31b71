/*
 * Exercises the real file system and the path helpers on files in a temporary folder. The reading
 * tests cover exact bytes, size limits and the refusal of anything but regular files. The
 * replacing tests check the result, then the content on disk, and several count the folder's
 * entries to show that no temporary file stayed. To act as another program at the critical moment,
 * a test sets a function with setBeforePlacing, which runs just before the new file takes its
 * place, and clears it afterwards. Where Windows differs, the expectations are chosen by the
 * preprocessor.
 */
#include "files/file_system.h"
#include "files/file_system_private.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>
#if !defined(_WIN32)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace kiv {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds the fixture anew for each test, so each starts with its own folder and entry
// counts hold only that test's files.
class FileSystemTest : public ::testing::Test {
protected:
    test::TempDirectory dir;
    FileSystem& files = realFileSystem();
};

// A folder, an empty path and a path that runs through a plain file must all give false like a
// missing file.
TEST_F(FileSystemTest, FileExistsOnlyForAFileLongerThanZeroBytes) {
    const fs::path full = dir.write("full.inf", "x");
    const fs::path empty = dir.write("empty.inf", "");
    fs::create_directory(dir / "folder");
    EXPECT_TRUE(fileExists(full));
    EXPECT_FALSE(fileExists(empty));
    EXPECT_FALSE(fileExists(dir / "folder"));
    EXPECT_FALSE(fileExists(dir / "missing.inf"));
    EXPECT_FALSE(fileExists(""));
    EXPECT_FALSE(fileExists(full / "below a file"));
}

// A separator already at the end is not doubled.
TEST_F(FileSystemTest, AddSlashAppendsOneSeparator) {
#if defined(_WIN32)
    // Windows takes either separator.
    EXPECT_EQ(addSlash("C:\\kiv"), "C:\\kiv\\");
    EXPECT_EQ(addSlash("C:\\kiv\\"), "C:\\kiv\\");
    // A forward slash at the end counts as a separator and is kept as written.
    EXPECT_EQ(addSlash("C:/kiv/"), "C:/kiv/");
    EXPECT_EQ(addSlash(""), "\\");
#else
    EXPECT_EQ(addSlash("/opt/kiv"), "/opt/kiv/");
    EXPECT_EQ(addSlash("/opt/kiv/"), "/opt/kiv/");
    // An empty path gives the bare separator, which is the root here, not an empty string.
    EXPECT_EQ(addSlash(""), "/");
#endif
}

// Names are compared by the file they lead to, and where there is no file, by the path once "."
// and ".." are worked out. That is why the missing file matches itself through "sub/.." but not
// "missing.txt".
TEST_F(FileSystemTest, SameFileTellsOneFileByAnyOfItsNames) {
    const fs::path file = dir.write("codelist.inf", "x");
    dir.write("other.inf", "y");
    fs::create_directory(dir / "sub");
    const fs::path missing = dir / "missing.inf";
    struct Case {
        fs::path a, b;
        bool same;
    };
    std::vector<Case> cases = {
        {file, file, true},
        {file, dir / "sub" / ".." / "." / "codelist.inf", true},
        {file, dir / "other.inf", false},
        {file, missing, false},
        {missing, dir / "sub" / ".." / "missing.inf", true},
        {missing, dir / "missing.txt", false},
    };
#if defined(_WIN32)
    // Either separator and any letter case name the same file, also one that is not there (yet).
    cases.push_back({file, fs::path(file.generic_wstring()), true});
    cases.push_back({file, dir / "CODELIST.INF", true});
    cases.push_back({missing, dir / "Missing.INF", true});
#else
    // Names by a link can only be tried where the standard library can make one.
    fs::create_symlink(file, dir / "link.inf");
    cases.push_back({file, dir / "link.inf", true});
    // This name leads to no file on a file system that tells letter case apart.
    cases.push_back({file, dir / "CODELIST.INF", false});
#endif
    // Both orders are tried, since the answer must not depend on which path comes first.
    for (const Case& c : cases) {
        EXPECT_EQ(sameFile(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(sameFile(c.b, c.a), c.same) << c.b << " " << c.a;
    }
}

TEST_F(FileSystemTest, ReadsWholeFilesAndTheirStartByteForByte) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) {
        // Since 7 is odd, each run of 256 bytes holds every byte value once, zero bytes and line
        // ends among them, so any text conversion or stop at a zero would show.
        bytes.push_back(static_cast<char>(i * 7));
    }
    const fs::path file = dir.write("all.bin", bytes);
    const ReadResult whole = files.readWholeFile(file);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.data, bytes);
    // The length asked for is a cap on a longer file: exactly the first 10 of 200,000 bytes come
    // back.
    const ReadResult start = files.readStart(file, 10);
    ASSERT_TRUE(start.ok);
    EXPECT_EQ(start.data, bytes.substr(0, 10));

    // A large file is read in parts side by side: every part lands in its place.
    std::string large((std::size_t{20} << 20) + 12345, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        // With i * 7 alone the pattern would repeat every 256 bytes and a part put in a wrong
        // place could look right. The second term shifts it every 4099 bytes: index 256 gives 0
        // like index 0, but index 4352 gives 1.
        large[i] = static_cast<char>(i * 7 + i / 4099);
    }
    const ReadResult read = files.readWholeFile(dir.write("large.bin", large));
    ASSERT_TRUE(read.ok);
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of about 20 MiB.
    EXPECT_TRUE(read.data == large);

    // A missing file and a folder must both fail with a reason, not come back as empty data.
    for (const fs::path& bad : {dir / "missing", dir.path()}) {
        const ReadResult failed = files.readWholeFile(bad);
        EXPECT_FALSE(failed.ok) << bad;
        EXPECT_FALSE(failed.error.empty()) << bad;
    }
}

// The limit itself is still allowed: 1000 bytes are read and 1001 are refused.
TEST_F(FileSystemTest, ReadsWholeFilesOnlyUpToTheLimit) {
    constexpr std::size_t kLimit = 1000;
    const fs::path exact = dir.write("exact.inf", std::string(kLimit, 'x'));
    const fs::path longer = dir.write("longer.inf", std::string(kLimit + 1, 'x'));
    EXPECT_TRUE(readWholeFileUpTo(exact, kLimit).ok);
    // Endless or of no stated size: refused once past the limit.
    const ReadResult read = readWholeFileUpTo(longer, kLimit);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, kTooLarge);
    // No partial data comes with a refusal, so a caller cannot take the first part for the whole
    // file.
    EXPECT_TRUE(read.data.empty());
    // The program's own limit, on a file that holds nothing but claims more: refused without reading.
    const fs::path sparse = dir / "sparse.inf";
    { std::ofstream(sparse).put('x'); }
    // Growing the file by resizing sets its stated size to one byte over the limit without writing
    // that much data.
    fs::resize_file(sparse, kReadLimit + 1);
    // Reading in chunks keeps the same limit, although it need not hold the whole file at once.
    for (const ReadResult& read : {files.readWholeFile(sparse), files.readInChunks(sparse, [](std::string_view) {})}) {
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, kTooLarge);
    }
}

#if !defined(_WIN32) // where devices are refused in the Windows file layer's tests
// A pipe or a socket would hold the read until another program writes to it, a device could be endless:
// each is refused before it is opened, behind a link too, by every kind of read.
TEST_F(FileSystemTest, ReadsNothingButRegularFiles) {
    ASSERT_EQ(::mkfifo((dir / "pipe.cht").c_str(), 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket.cht").string();
    // sun_path is a small fixed array. Staying below its size leaves room for the closing zero,
    // which the zeroed address already has, since copy() adds none.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding alone creates the socket's entry in the folder; no connection is needed for the
    // test.
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink(dir / "pipe.cht", dir / "link-to-pipe.cht");
    for (const fs::path& path : {dir / "pipe.cht", dir / "socket.cht", dir / "link-to-pipe.cht", fs::path("/dev/zero"),
                                 fs::path("/dev/null")}) {
        // All three ways of reading must give the same refusal for each path; one that opened the
        // pipe to read would wait here for a writer.
        for (const ReadResult& read : {files.readWholeFile(path), files.readStart(path, 10),
                                       files.readInChunks(path, [](std::string_view) {})}) {
            EXPECT_FALSE(read.ok) << path;
            EXPECT_EQ(read.error, kNotRegularFile) << path;
        }
    }
    ::close(listening);
}
#endif

// A replace checks, just before the new file takes its place, that the path still leads to the file it
// was told to expect (the one locked and read), or to none; another program's file that came there
// meanwhile stays.
TEST_F(FileSystemTest, ReplacesOnlyTheFileItExpects) {
    const fs::path file = dir.write("db.inf", "read");
    const std::optional<FileStamp> read = files.stampOf(file);
    ASSERT_TRUE(read);
    const std::string_view data = "new";
    // `expected` pairs the flag with the id of the file that must be there, or with nullopt when
    // there must be none. `after` serves twice: as the content to find, and, when it is "new", as
    // the sign that the replace had to succeed.
    const struct {
        const char* what;
        ExpectedTarget expected;
        std::function<void()> meanwhile;
        std::string after;
    } cases[] = {
        {"the file read", {true, read->id()}, [] {}, "new"},
        {"another file in its place",
         {true, read->id()},
         [&] {
             // Writing under another name and renaming brings a different file to the path, where
             // writing over the old one could have kept its identity.
             dir.write("theirs.inf", "theirs");
             fs::rename(dir / "theirs.inf", file);
         },
         "theirs"},
        {"a file where there was none", {true, std::nullopt}, [&] { dir.write("db.inf", "theirs"); }, "theirs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case that expects no file needs the path free before the replace starts; its file
        // appears only through `meanwhile`.
        if (!c.expected.file) {
            fs::remove(file);
        }
        setBeforePlacing(c.meanwhile);
        const WriteResult result = files.replaceFileWithPieces(file, std::span(&data, 1), c.expected);
        // Cleared at once, so the function does not act on a later replace, where it could also
        // refer to variables that are gone.
        setBeforePlacing({});
        EXPECT_EQ(result.ok(), c.after == "new");
        if (!result.ok()) {
            EXPECT_EQ(result.error, kReplacedMeanwhile);
        }
        EXPECT_EQ(test::TempDirectory::read(file), c.after);
        // The rename took "theirs.inf" away, so one entry is right in every case, refused replaces
        // included.
        EXPECT_EQ(dir.entryCount(), 1U) << "a temporary file was left behind";
    }
}

TEST_F(FileSystemTest, ReplacesAFileWholeKeepingItsPermissions) {
    const fs::path file = dir.write("db.inf", "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The length is given because the content has a zero inside: 3 + 1 + 5 = 9 bytes. Without it
    // the string would end after "new".
    ASSERT_TRUE(files.replaceFile(file, std::string("new\0bytes", 9)).ok());
    EXPECT_EQ(test::TempDirectory::read(file), std::string("new\0bytes", 9));
#if !defined(_WIN32) // where the attributes and access lists kept are tested with the Windows file layer
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    // Replacing also creates a file that was not there, and empty content is valid.
    ASSERT_TRUE(files.replaceFile(dir / "fresh.inf", "").ok());
    EXPECT_TRUE(fs::exists(dir / "fresh.inf"));
    EXPECT_EQ(dir.entryCount(), 2U) << "a temporary file was left behind";
}

// The new content goes to the file the link leads to. Putting the new file at the link's own path
// would turn the link into a plain file and leave the real one old.
TEST_F(FileSystemTest, ReplacesTheFileBehindALink) {
#if defined(_WIN32)
    GTEST_SKIP() << "the standard library makes no links on Windows; the Windows file layer's tests make their own";
#endif
    const fs::path file = dir.write("real.inf", "old");
    fs::create_symlink(file, dir / "link.inf");
    ASSERT_TRUE(files.replaceFile(dir / "link.inf", "new").ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link.inf"));
    EXPECT_EQ(test::TempDirectory::read(file), "new");
}

TEST_F(FileSystemTest, LeavesTheOldFileWhenItCannotBeReplaced) {
    const fs::path readOnly = dir.write("locked.inf", "old");
    fs::permissions(readOnly, fs::perms::owner_read);
    // A read-only file has its own status, so a caller can tell it from other failures.
    EXPECT_EQ(files.replaceFile(readOnly, "new").status, WriteResult::Status::ReadOnlyTarget);
    EXPECT_EQ(test::TempDirectory::read(readOnly), "old");

    fs::create_directory(dir / "folder");
    const WriteResult onFolder = files.replaceFile(dir / "folder", "new");
    EXPECT_EQ(onFolder.status, WriteResult::Status::Failed);
    EXPECT_EQ(onFolder.error, "Is a directory");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));

#if !defined(_WIN32) // where devices are refused in the Windows file layer's tests
    // A pipe (like a device) is not replaced by a plain file.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const WriteResult onPipe = files.replaceFile(dir / "pipe", "new");
    EXPECT_EQ(onPipe.status, WriteResult::Status::Failed);
    EXPECT_EQ(onPipe.error, "Not a regular file");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
#endif

    // The parent folder is missing, so there is nowhere to put the new file. Only the presence of
    // a reason is checked, not its words.
    const WriteResult missing = files.replaceFile(dir / "no such folder" / "db.inf", "new");
    EXPECT_EQ(missing.status, WriteResult::Status::Failed);
    EXPECT_FALSE(missing.error.empty());
    // "locked.inf" and "folder" make two entries, and the pipe a third where one was made.
    EXPECT_EQ(dir.entryCount(), fs::exists(dir / "pipe") ? 3U : 2U) << "a temporary file was left behind";
}

// A taken name must make the rename fail with a reason and leave the other file's content alone,
// while a free name moves the file.
TEST_F(FileSystemTest, RenameNeverReplacesAnExistingFile) {
    const fs::path from = dir.write("a.inf", "a");
    const fs::path to = dir.write("b.inf", "b");
    std::string error;
    EXPECT_FALSE(files.renameFile(from, to, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::TempDirectory::read(to), "b");
    EXPECT_TRUE(files.renameFile(from, dir / "c.inf", error));
    EXPECT_EQ(test::TempDirectory::read(dir / "c.inf"), "a");
    EXPECT_FALSE(fs::exists(from));
}

} // namespace
} // namespace kiv
