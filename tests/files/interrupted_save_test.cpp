// A save that another program ends half-way: the old file stays, and no temporary file outlives the
// save, or the next one.

#include "files/file_system.h"
#include "support/child_process.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace kiv {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A save of `file` in a child process, so large that it is still writing when the child is signalled
// the moment its temporary file appears; or another save into the file's folder, signalled once it has
// made `temporaries` temporary files.
class SaveInChild {
public:
    explicit SaveInChild(const fs::path& file)
        : SaveInChild(file.parent_path(), [file] {
              const std::string megabyte(1 << 20, 'x');
              const std::vector<std::string_view> pieces(192, megabyte);
              realFileSystem().replaceFileWithPieces(file, pieces, {});
          }) {}
    SaveInChild(const fs::path& folder, const std::function<void()>& save, int temporaries = 1) {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(watch, folder.c_str(), IN_CREATE);
        child_.emplace([save] {
            save();
            return 0;
        });
        alignas(inotify_event) char events[4096];
        for (int created = 0; created < temporaries;) {
            const ssize_t got = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                created += event->len > 0 && std::string_view(event->name).starts_with(".kiv-") ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            created = got <= 0 ? temporaries : created;
        }
        ::close(watch);
    }
    void signal(int signal) { ::kill(child_->pid(), signal); }
    // Signals the child and gives the signal that ended it (0 when it ended by itself).
    int endWith(int signal) {
        ::kill(child_->pid(), signal);
        const int status = child_->wait();
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

private:
    std::optional<test::ChildProcess> child_;
};

TEST(InterruptedSave, ASignalDuringTheWriteLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        int signal;
        bool folderRenamed; // while the file is written
    };
    for (const Case c : {Case{SIGINT, false}, Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGTERM, true}}) {
        SCOPED_TRACE(::strsignal(c.signal) + std::string(c.folderRenamed ? ", folder renamed" : ""));
        test::TempDirectory dir;
        fs::create_directory(dir / "games");
        const fs::path file = dir.write("games/db.inf", "old");
        SaveInChild save(file);
        fs::path folder = dir / "games";
        if (c.folderRenamed) {
            folder = dir / "renamed";
            fs::rename(dir / "games", folder);
        }
        EXPECT_EQ(save.endWith(c.signal), c.signal);
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"db.inf"});
        EXPECT_EQ(test::TempDirectory::read(folder / "db.inf"), "old");
    }
}

TEST(InterruptedSave, ASignalDuringABatchLeavesEveryFileWholeAndNoTemporaryFile) {
    test::TempDirectory dir;
    // Many small files, then one so large that the batch is still writing when the signal comes.
    const std::string large(192 << 20, 'x');
    std::vector<FileContent> batch;
    for (int i = 0; i < 40; ++i) {
        batch.push_back({dir / ("game" + std::to_string(i) + ".cht"), "new"});
    }
    batch.push_back({dir / "large.cht", large});
    for (const FileContent& file : batch) {
        dir.write(file.path.filename().string(), "old");
    }
    SaveInChild save(
        dir.path(), [&] { realFileSystem().replaceFiles(batch); }, static_cast<int>(batch.size()));
    EXPECT_EQ(save.endWith(SIGTERM), SIGTERM);
    std::set<std::string> names;
    for (const FileContent& file : batch) {
        names.insert(file.path.filename().string());
        const std::string now = test::TempDirectory::read(file.path);
        EXPECT_TRUE(now == "old" || now == file.data) << file.path;
    }
    EXPECT_EQ(namesIn(dir.path()), names);
}

TEST(InterruptedSave, TheNextSaveRemovesWhatAKilledSaveOfTheSameFileLeft) {
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", "old");
    const fs::path other = dir.write("other.inf", "other");
    // Nothing can clean up after SIGKILL.
    for (const fs::path& killed : {file, other}) {
        SaveInChild save(killed);
        ASSERT_EQ(save.endWith(SIGKILL), SIGKILL);
    }
    ASSERT_EQ(namesIn(dir.path()).size(), 4U);

    ASSERT_TRUE(realFileSystem().replaceFile(file, "new").ok());
    EXPECT_EQ(test::TempDirectory::read(file), "new");
    // The leftover of the other file's save is that save's to remove.
    const std::set<std::string> names = namesIn(dir.path());
    EXPECT_EQ(names.size(), 3U);
    EXPECT_TRUE(names.count("db.inf") && names.count("other.inf"));
    ASSERT_TRUE(realFileSystem().replaceFile(other, "new").ok());
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"db.inf", "other.inf"}));
}

TEST(InterruptedSave, ALeftoverOfASaveThatStillRunsIsKept) {
    test::TempDirectory dir;
    const fs::path file = dir.write("db.inf", "old");
    SaveInChild save(file);
    // Stopped, it cannot finish first; it still runs.
    save.signal(SIGSTOP);
    ASSERT_TRUE(realFileSystem().replaceFile(file, "new").ok());
    EXPECT_EQ(namesIn(dir.path()).size(), 2U) << "the running save's file was taken from it";
    save.endWith(SIGKILL);
}

} // namespace
} // namespace kiv
