// The real file layer's batch of replaces: each file as its own replace would write it, and a batch that
// fails part-way leaves the files before the failure in place, nothing after it, and no temporary file.

#include "files/file_system.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kiv {
namespace {

namespace fs = std::filesystem;

// More files than the batch holds open at once, so that it works in several parts.
constexpr std::size_t kFiles = 140;

std::string nameOf(std::size_t i) {
    return "SLUS-" + std::to_string(10000 + i) + ".cht";
}

std::string contentOf(std::size_t i) {
    return "[Cheat " + std::to_string(i) + "]\r\nType = Gameshark\r\n" + std::string(i % 7 * 100, 'x') + "\r\n";
}

// Every file of the folder with its bytes and permissions: a leftover temporary file shows up here.
std::map<std::string, std::pair<std::string, fs::perms>> filesIn(const fs::path& folder) {
    std::map<std::string, std::pair<std::string, fs::perms>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = {test::TempDirectory::read(entry.path()),
                                                   entry.status().permissions()};
    }
    return files;
}

TEST(ReplaceBatch, WritesEachFileAsItsOwnReplaceWould) {
    test::TempDirectory dir;
    std::vector<std::string> contents;
    for (const char* folder : {"batch", "single"}) {
        fs::create_directory(dir / folder);
        // Every third file exists already, with permissions of its own that it keeps.
        for (std::size_t i = 0; i < kFiles; i += 3) {
            const fs::path old = dir.write(std::string(folder) + "/" + nameOf(i), "old");
            fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
    }
    std::vector<FileContent> batch;
    for (std::size_t i = 0; i < kFiles; ++i) {
        contents.push_back(contentOf(i));
    }
    for (std::size_t i = 0; i < kFiles; ++i) {
        batch.push_back({dir / "batch" / nameOf(i), contents[i]});
        ASSERT_TRUE(realFileSystem().replaceFile(dir / "single" / nameOf(i), contents[i]).ok());
    }
    const std::vector<WriteResult> results = realFileSystem().replaceFiles(batch);
    ASSERT_EQ(results.size(), kFiles);
    for (const WriteResult& result : results) {
        EXPECT_EQ(result.status, WriteResult::Status::Written) << result.error;
    }
    const auto written = filesIn(dir / "batch");
    EXPECT_EQ(written, filesIn(dir / "single"));
    EXPECT_EQ(written.size(), kFiles);
    EXPECT_TRUE(realFileSystem().replaceFiles({}).empty());
}

TEST(ReplaceBatch, StopsAtTheFirstFileNotWrittenAndLeavesNoTemporaryFile) {
    struct Case {
        const char* what;
        std::size_t at;                                 // the file that is not written
        std::function<fs::path(const fs::path&)> spoil; // makes the file's path fail, and gives it
        WriteResult::Status status;
    };
    const Case cases[] = {
        {"a folder in the way, early", 5,
         [](const fs::path& path) {
             fs::create_directory(path);
             return path;
         },
         WriteResult::Status::Failed},
        {"a read-only file, in a later part", 130,
         [](const fs::path& path) {
             std::ofstream(path) << "kept";
             fs::permissions(path, fs::perms::owner_read);
             return path;
         },
         WriteResult::Status::ReadOnlyTarget},
        {"a missing folder, last", kFiles - 1,
         [](const fs::path& path) { return path.parent_path() / "missing" / path.filename(); },
         WriteResult::Status::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDirectory dir;
        std::vector<std::string> contents;
        std::vector<FileContent> batch;
        for (std::size_t i = 0; i < kFiles; ++i) {
            contents.push_back(contentOf(i));
        }
        for (std::size_t i = 0; i < kFiles; ++i) {
            batch.push_back({dir / nameOf(i), contents[i]});
        }
        batch[c.at].path = c.spoil(batch[c.at].path);
        const auto before = filesIn(dir.path());

        const std::vector<WriteResult> results = realFileSystem().replaceFiles(batch);
        ASSERT_EQ(results.size(), c.at + 1);
        EXPECT_EQ(results.back().status, c.status);
        // Every failure says why: a read-only file that it is.
        EXPECT_EQ(results.back().error.empty(), false);

        auto expected = before;
        for (std::size_t i = 0; i < c.at; ++i) {
            EXPECT_TRUE(results[i].ok()) << i;
            expected[nameOf(i)] = {contents[i], fs::status(batch[i].path).permissions()};
        }
        EXPECT_EQ(filesIn(dir.path()), expected);
    }
}

} // namespace
} // namespace kiv
