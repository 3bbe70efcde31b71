// The real file layer's replace: which file a path leads to, what it refuses before writing anything,
// and what the new file keeps of the old one.

#include "files/file_system.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kiv {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so every test starts with a temporary folder of
// its own, while `files` refers to the one shared real file system. Tests compare `entries()` from
// before and after a save; it holds names and marks links, but not contents or other file types,
// so those need checks of their own.
class SafeReplace : public ::testing::Test {
protected:
    // Every name in the folder tree, with what each is: a leftover temporary file shows up here.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            // The mark makes a link that was overwritten by a plain file of the same name show up
            // as a difference. The iterator does not descend into linked folders, so such a folder
            // appears once, as a link.
            names.insert(entry.path().lexically_relative(dir.path()).string() + (entry.is_symlink() ? " (link)" : ""));
        }
        return names;
    }

    test::TempDirectory dir;
    FileSystem& files = realFileSystem();
};

TEST_F(SafeReplace, SavesNamesUpToTheLongestAFolderAllows) {
    // Linux file systems commonly allow 255 bytes in a name. At 255 the name is 251 letters plus
    // ".inf", so a temporary name made by lengthening the target's could not be created.
    for (const std::size_t length : {236U, 250U, 255U}) {
        const std::string name = std::string(length - 4, 'n') + ".inf";
        const fs::path file = dir.write(name, "old");
        ASSERT_TRUE(files.replaceFile(file, "new").ok()) << length;
        EXPECT_EQ(test::TempDirectory::read(file), "new");
        // With the file gone, the second save takes the path that creates a file instead of
        // replacing one.
        fs::remove(file);
        ASSERT_TRUE(files.replaceFile(file, "fresh").ok()) << length;
        EXPECT_EQ(entries(), std::set<std::string>{name});
        fs::remove(file);
    }
}

TEST_F(SafeReplace, WritesTheFileALinkLeadsToAndKeepsTheLink) {
    struct Case {
        const char* what;
        // Runs inside the loop, not when the table is built, because each case needs its links in
        // a freshly emptied folder.
        std::function<void()> makeLinks;
        std::string written; // the file that gets the text
    };
    fs::create_directory(dir / "real");
    const Case cases[] = {
        {"link to a file in another folder", [&] { fs::create_symlink("real/db.inf", dir / "link.inf"); },
         "real/db.inf"},
        {"chain of links, one absolute",
         [&] {
             // The chain is link.inf, then middle.inf, then real/db.inf. A relative target counts
             // from the folder of the link that holds it, not from the working directory.
             fs::create_symlink(dir / "middle.inf", dir / "link.inf");
             fs::create_symlink("real/db.inf", dir / "middle.inf");
         },
         "real/db.inf"},
        {"dangling link: its file is created", [&] { fs::create_symlink("real/new.inf", dir / "link.inf"); },
         "real/new.inf"},
        {"link through a linked folder",
         [&] {
             // Here the link's target itself passes through a link: folder/db.inf is real/db.inf,
             // so links inside the path must be resolved as well as the last name.
             fs::create_directory_symlink("real", dir / "folder");
             fs::create_symlink("folder/db.inf", dir / "link.inf");
         },
         "real/db.inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("real/db.inf", "old");
        c.makeLinks();
        const std::set<std::string> before = entries();
        ASSERT_TRUE(files.replaceFile(dir / "link.inf", "new").ok());
        EXPECT_EQ(test::TempDirectory::read(dir / c.written), "new");
        std::set<std::string> after = before;
        // Adds a name only for the dangling link, where real/new.inf appears beside real/db.inf.
        // In the other cases the file is already in the set, which must stay as it was.
        after.insert(c.written);
        EXPECT_EQ(entries(), after);
        // Removing a link leaves its target alone. "real" is skipped because `fs::remove` throws
        // on a folder that is not empty; it is emptied and made again below for the next case.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename() != "real") {
                fs::remove(entry.path());
            }
        }
        fs::remove_all(dir / "real");
        fs::create_directory(dir / "real");
    }
}

TEST_F(SafeReplace, RefusesLoopsAndLinksToNowhereBeforeWritingAnything) {
    fs::create_symlink("b.inf", dir / "a.inf");
    fs::create_symlink("a.inf", dir / "b.inf");
    // Unlike a dangling link into an existing folder, whose file gets created, this one names a
    // folder that does not exist, so there is nowhere to put the file.
    fs::create_symlink("missing/db.inf", dir / "nowhere.inf");
    fs::create_directory(dir / "folder");
    fs::create_symlink("folder", dir / "to-folder.inf");
    const std::pair<const char*, std::string> cases[] = {
        {"a.inf", "Too many levels of symbolic links"},
        {"nowhere.inf", "No such file or directory"},
        {"to-folder.inf", "Is a directory"},
    };
    const std::set<std::string> before = entries();
    for (const auto& [name, reason] : cases) {
        const WriteResult result = files.replaceFile(dir / name, "new");
        EXPECT_EQ(result.status, WriteResult::Status::Failed) << name;
        EXPECT_EQ(result.error, reason) << name;
    }
    EXPECT_EQ(entries(), before);
}

TEST_F(SafeReplace, RefusesAnythingButARegularFileOrANewFileInARealFolder) {
    // Opening a pipe for writing blocks until a reader comes, so a save that simply opened its
    // target would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", dir / "link-to-pipe.inf");
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket").string();
    // `sun_path` is a small fixed array. Strictly less leaves room for the ending zero, which the
    // zeroed `address` already holds.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A descriptor link leads to a real file, which must not be replaced through it.
    const fs::path held = dir.write("held.inf", "old");
    // A status call through /proc/self/fd reports the regular file behind the descriptor, so
    // looking only at the type of the final target would let this path pass.
    const int heldFd = ::open(held.c_str(), O_RDONLY);
    const std::string descriptor = "/proc/self/fd/" + std::to_string(heldFd);
    fs::create_symlink("/dev/fd/" + std::to_string(heldFd), dir / "link-to-descriptor.inf");

    const std::pair<std::string, std::string> cases[] = {
        {(dir / "pipe").string(), "Not a regular file"},
        {(dir / "link-to-pipe.inf").string(), "Not a regular file"},
        {socketPath, "Not a regular file"},
        {descriptor, "Not a regular file"},
        {(dir / "link-to-descriptor.inf").string(), "Not a regular file"},
        {"/proc/kiv-new-file.inf", "Not a regular file"},
        {dir.path().string(), "Is a directory"},
    };
    const std::set<std::string> before = entries();
    for (const auto& [path, reason] : cases) {
        const WriteResult result = files.replaceFile(path, "new");
        EXPECT_EQ(result.status, WriteResult::Status::Failed) << path;
        EXPECT_EQ(result.error, reason) << path;
    }
    EXPECT_EQ(entries(), before);
    // `entries()` would not notice changed contents, nor a pipe or socket turned into a plain file
    // under the same name, so these are checked one by one.
    EXPECT_EQ(test::TempDirectory::read(held), "old");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_socket(dir / "socket"));
    ::close(heldFd);
    ::close(socketFd);
}

TEST_F(SafeReplace, FollowsALinkInASharedStickyFolderOnlyFromATrustedOwner) {
    // A folder like /tmp: anyone may add names, nobody may take another's.
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    // Set explicitly because the umask may have narrowed the mode the folder was created with.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path target = dir.write("target.inf", "old");
    fs::create_symlink(target, shared / "mine.inf");
    ASSERT_TRUE(files.replaceFile(shared / "mine.inf", "new").ok());
    EXPECT_EQ(test::TempDirectory::read(target), "new");

    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user, to plant it";
    }
    fs::create_symlink(target, shared / "planted.inf");
    // `lchown` changes the link itself; `chown` would follow it and give away the target. The
    // link's owner is now neither the saving user nor the folder's owner, the case in which
    // Linux's own protected-symlinks rule also refuses to follow.
    ASSERT_EQ(::lchown((shared / "planted.inf").c_str(), 4242, 4242), 0);
    const WriteResult planted = files.replaceFile(shared / "planted.inf", "planted");
    EXPECT_EQ(planted.error, "Permission denied");
    EXPECT_EQ(test::TempDirectory::read(target), "new");
}

// An access list in the form the system stores it: a version, then (tag, permissions, id) entries.
std::string accessList(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
    std::string list;
    // Writes the lowest byte first whatever the machine's own order: 4242 is 0x1092, so as a
    // four-byte id it becomes 92 10 00 00.
    auto append = [&](std::uint32_t value, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) {
            list.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    // The version takes four bytes and each entry eight, so a list of five entries is 44 bytes
    // long.
    append(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        append(tag, 2);
        append(permissions, 2);
        append(id, 4);
    }
    return list;
}

std::optional<std::string> attribute(const fs::path& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    // A missing attribute gives nothing, while one that exists but is empty gives an empty string.
    // A value over 4096 bytes also fails the call and reads as missing.
    if (size < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(size));
    return value;
}

TEST_F(SafeReplace, KeepsTheModeExtendedAttributesAndAccessListsOfTheFile) {
    constexpr std::uint32_t kUserObject = 1, kUser = 2, kGroupObject = 4, kMask = 0x10, kOther = 0x20;
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    const fs::path file = dir.write("db.inf", "old");
    // A named user may write; the owning group may only read, however wide the mask.
    const std::string acl = accessList(
        {{kUserObject, 6, kNoId}, {kUser, 6, 4242}, {kGroupObject, 4, kNoId}, {kMask, 6, kNoId}, {kOther, 0, kNoId}});
    if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(file.c_str(), "user.kiv-note", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "this file system holds no access lists or user attributes";
    }
    // Linux can clear the set-uid bit when a file is written or changes owner, so the new file
    // keeps it only if the mode is applied after those steps.
    fs::permissions(file, fs::perms::set_uid, fs::perm_options::add);
    // With an access list, the group bits of the mode show the mask, not the owning group's entry.
    // This file reads as 04660 although its group has only 4, so copying the mode without the list
    // would let the group write.
    const fs::perms mode = fs::status(file).permissions();
    // A default list of the folder would give a new file an access list of its own.
    const std::string folderDefault = accessList(
        {{kUserObject, 7, kNoId}, {kUser, 7, 4343}, {kGroupObject, 5, kNoId}, {kMask, 7, kNoId}, {kOther, 5, kNoId}});
    ASSERT_EQ(::setxattr(dir.path().c_str(), "system.posix_acl_default", folderDefault.data(), folderDefault.size(), 0),
              0);
    // Created after the folder got its default list, so it inherits one, which is removed next.
    // The mode is set after that, because with a list present the group bits would change the
    // mask.
    const fs::path plain = dir.write("plain.inf", "old");
    ::removexattr(plain.c_str(), "system.posix_acl_access");
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(files.replaceFile(file, "new").ok());
    ASSERT_TRUE(files.replaceFile(plain, "new").ok());
    EXPECT_EQ(test::TempDirectory::read(file), "new");
    EXPECT_EQ(attribute(file, "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute(file, "user.kiv-note"), "kept");
    EXPECT_EQ(fs::status(file).permissions(), mode);
    // The replacement is also created under the folder's default list, so an inherited list has to
    // be taken off again for the file to stay without one.
    EXPECT_EQ(attribute(plain, "system.posix_acl_access"), std::nullopt);
    EXPECT_EQ(fs::status(plain).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
} // namespace kiv
