// Files named outside ASCII in what kivdb prints: a path reaches the message as the UTF-8 it was given in
// (or that the system names it with), never through the Windows-1252 conversion of database text, and
// database text in the same messages is converted once.

#include "base/path_text.h"
#include "support/kivdb_run.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kiv::cli {
namespace {

namespace fs = std::filesystem;

// "été 日本": Latin letters that Windows-1252 holds and characters that it does not.
const std::string kFolderName = "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";
const std::string kCafe = "Caf\xC3\xA9#";

TEST(KivdbFileNames, MessagesAndReportLinesShowTheFileAsNamed) {
    test::TempDirectory dir;
    const fs::path db = dir.write("codelist.inf", "#Zoo#SLUS-00001\r\n\"Lives\r\n80010000 0001\r\n.end\r\n");
    const fs::path folder = dir.path() / pathFromUtf8(kFolderName);
    fs::create_directory(folder);
    std::ofstream(folder / "notes.txt", std::ios::binary) << "Codes I collected.\n";
    std::ofstream(folder / "SLUS-00001.cht", std::ios::binary) << "mine";
    // A file of the folder as kivdb is given it and names it: in UTF-8.
    const auto in = [&](const std::string& name) { return utf8FromPath(folder / pathFromUtf8(name)); };
    const std::string dbArg = utf8FromPath(db);
    const std::string folderArg = utf8FromPath(folder);
    const auto skipped = [&](const std::string& name) {
        return "\t\tfile-skipped\t" + in(name) + ": not a cheat file of a known format\n";
    };

    const struct {
        std::vector<std::string> words;
        int status;
        std::string out; // all of it
        std::string err; // its start: the system's reason may follow
    } cases[] = {
        {{"games", in("nope.inf")}, 2, "", "kivdb: cannot open " + in("nope.inf") + ": the file is missing or empty\n"},
        {{"cheats", dbArg, kCafe}, 2, "", "kivdb: no game " + kCafe + " in the database\n"},
        {{"export-cheats", dbArg, kCafe, "--format", "pcsx"}, 2, "", "kivdb: no game " + kCafe + " in the database\n"},
        {{"sort", dbArg, "-o", in("none/out.inf")}, 2, "", "kivdb: " + in("none/out.inf") + " couldn't be saved. / "},
        {{"export", dbArg, "Zoo#SLUS-00001", in("none/game")}, 2, "", "kivdb: " + in("none/game.cht") + " couldn't "},
        {{"export-cheats", dbArg, "--all", "--format", "pcsx", "--to", in("none")},
         2,
         "",
         "kivdb: " + in("none") + " is not a folder\n"},
        {{"import-cheats", dbArg, in("missing.cht")}, 2, "", "kivdb: cannot read " + in("missing.cht") + ": "},
        {{"import-cheats", dbArg, folderArg, "-o", utf8FromPath(dir / "out.inf")},
         1,
         skipped("SLUS-00001.cht") + skipped("notes.txt") + "0 cheats imported into 0 games from 0 files, 2 notes\n",
         ""},
        {{"export-cheats", dbArg, "--all", "--format", "duckstation", "--to", folderArg},
         1,
         "Zoo#SLUS-00001\t\tfile-exists\t" + in("SLUS-00001.cht") +
             " exists: kept\n0 cheats exported to 0 files, 1 note\n",
         ""},
    };
    for (const auto& c : cases) {
        const test::KivdbOutcome outcome = test::runKivdb(c.words);
        EXPECT_EQ(outcome.status, c.status) << c.words.front() << ": " << outcome.err;
        EXPECT_EQ(outcome.out, c.out) << c.words.front();
        EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err) << c.words.front();
    }
    EXPECT_EQ(test::TempDirectory::read(folder / "SLUS-00001.cht"), "mine");
}

} // namespace
} // namespace kiv::cli
