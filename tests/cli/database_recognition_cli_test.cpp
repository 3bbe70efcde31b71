// What is not a database is refused by every command that takes one, before anything is done: other
// emulators' cheat files, binary files and text without game headers or closing line. The file keeps
// its bytes and its time.

#include "cli/command_record.h"
#include "support/kivdb_run.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kiv::cli {
namespace {

namespace fs = std::filesystem;

// One file that must be refused. The test builds the whole error line around said, as "kivdb: " +
// path + said + a line end, so said starts with the blank that follows the path.
struct Refused {
    const char* name;
    std::string bytes;
    std::string said; // after the file's name
};

// Ends the message of the rows whose format kivdb names; the last four rows, which are just called
// not a cheat database, go without it. It has to stay above kRefused, which reads it while the
// globals of this file are initialised in order.
const std::string kCheatFileHint = ", not a cheat database (import it with kivdb import-cheats)";

// The last two rows are the close calls: both hold a game header and a closing line and are
// refused all the same. The length 35 for with-a-nul.inf adds up 18 bytes of header, 8 of the
// cheat line, 3 with the NUL and 6 of the closing line; without it the string would end at the
// NUL, after 26 bytes.
const Refused kRefused[] = {
    {"SCES-00001.cht", "; Game\n\n[Infinite Health]\nType = Gameshark\nActivation = EndFrame\n8005DF0A 0000\n",
     " is a DuckStation cheat file" + kCheatFileHint},
    // A DuckStation file saved on Windows: its "#" comment lines are header lines to the database's scans.
    {"SLUS-00002.cht", "# by me\r\n[Lives]\r\nType = Gameshark\r\n80000000 0001\r\n",
     " is a DuckStation cheat file" + kCheatFileHint},
    {"Game (USA).cht", "cheats = 1\n\ncheat0_desc = \"Lives\"\ncheat0_code = \"80000000+0009\"\n",
     " is a libretro (RetroArch) cheat file" + kCheatFileHint},
    {"pcsx.cht", "[Walk Through Walls]\n80000020 0001\n", " is a PCSX cheat file" + kCheatFileHint},
    {"chtdb.txt", ";comment\n:SLUS-00001\n#Lives\n80000000 0001\n",
     " is a DuckStation cheat list (chtdb.txt)" + kCheatFileHint},
    {"SLUS_001.46.txt", "#Infinite Turns\r\n80089A90 0A00\r\n", " is an ePSXe cheat file" + kCheatFileHint},
    {"passwd", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n",
     " is not a cheat database"},
    {"notes.txt", "My codes\r\n80000000 0001\r\n", " is not a cheat database"},
    {"with-a-nul.inf", std::string("#Game#SLUS-00001\r\n\"Lives\r\n\0\r\n.end\r\n", 35), " is not a cheat database"},
    {"picture.png", "\x89PNG\r\n\x1A\n#Game#\r\n.end\r\n", " is not a cheat database"},
};

// The words of each command that takes a database, with the file in its place: every one must refuse.
std::vector<std::vector<std::string>> commandsOn(const std::string& file, const std::string& good,
                                                 const std::string& out) {
    // merge and diff stand here with the refused file on either side, since both of their
    // arguments are databases. The database given beside it is a good one, so the error can be
    // about the refused file alone.
    return {
        {"games", file},
        {"cheats", file, "Game#SLUS-00001"},
        {"show", file, "Game#SLUS-00001", "Lives"},
        {"check", file},
        {"add", file, "--name", "Game", "--id", "SLUS-00001", "--description", "Lives", "--code", "80000000 0001"},
        {"remove", file, "Game#SLUS-00001", "Lives"},
        {"delete", file, "Game#SLUS-00001"},
        {"sort", file},
        {"merge", file, good},
        {"merge", good, file, "-o", out},
        {"merge", good, file, "--plan"},
        {"export", file, "Game#SLUS-00001", out},
        {"import", file, good, "--id", "SLUS-00001"},
        {"import-cheats", file, good},
        {"export-cheats", file, "--all", "--format", "pcsx", "--to", fs::path(out).parent_path().string()},
        {"lint", file},
        {"search", file, "Lives"},
        {"diff", file, good},
        {"diff", good, file},
        {"dump", file, "--json"},
    };
}

TEST(KivdbRecognition, WhatIsNotADatabaseIsRefusedByEveryCommandAndKeptAsItWas) {
    test::TempDirectory dir;
    const std::string good = dir.write("good.inf", "#Game#SLUS-00001\r\n\"Lives\r\n80000000 0001\r\n.end\r\n").string();
    const std::string out = (dir / "out" / "written.inf").string();
    // merge and export write into this folder and export-cheats takes it as its target, so it has
    // to exist: otherwise a missing folder could be what stops them.
    fs::create_directory(dir / "out");
    std::size_t commandsChecked = 0;
    for (const Refused& refused : kRefused) {
        const fs::path file = dir.write(refused.name, refused.bytes);
        // An hour back, so that even a rewrite with the same bytes within the clock's resolution
        // would show as a changed time.
        const fs::file_time_type time = fs::last_write_time(file) - std::chrono::hours(1);
        fs::last_write_time(file, time);
        for (const std::vector<std::string>& words : commandsOn(file.string(), good, out)) {
            const test::KivdbOutcome outcome = test::runKivdb(words);
            EXPECT_EQ(outcome.status, 2) << refused.name << " " << words.front();
            EXPECT_EQ(outcome.out, "") << refused.name << " " << words.front();
            EXPECT_EQ(outcome.err, "kivdb: " + file.string() + refused.said + "\n") << words.front();
            ++commandsChecked;
        }
        // Checked once after all the commands on a row, so a failure here names the file and not
        // the command that changed it.
        EXPECT_EQ(test::TempDirectory::read(file), refused.bytes) << refused.name;
        EXPECT_EQ(fs::last_write_time(file), time) << refused.name;
    }
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    // Each command that takes a database is among those tried.
    for (const CommandRecord& command : commandTable()) {
        // A command counts as taking a database when its first argument is a file, save for the
        // three named here. A new command of that shape has takesDatabase true and tried false, so
        // the test fails until commandsOn lists it.
        const bool takesDatabase = !command.positionals.empty() &&
                                   command.positionals.front().kind == ValueKind::File && command.name != "title" &&
                                   command.name != "discid" && command.name != "new";
        bool tried = false;
        for (const std::vector<std::string>& words : commandsOn("x", good, out)) {
            tried = tried || words.front() == command.name;
        }
        EXPECT_EQ(tried, takesDatabase) << command.name;
    }
}

TEST(KivdbRecognition, DatabasesWithoutGamesOrWithoutTheirClosingLineAreDatabases) {
    test::TempDirectory dir;
    const std::pair<const char*, std::string> accepted[] = {
        {"closing line alone", ".end\r\n"},
        {"leading lines and the closing line", "; my codes\r\n.END"},
        {"games without the closing line", "; mine\r\n#Game#SLUS-00001\r\n\"Lives\r\n80000000 0001\r\n"},
        {"a header line without its second #", "#Game\r\n"},
    };
    for (const auto& [what, bytes] : accepted) {
        const std::string db = dir.write("db.inf", bytes).string();
        // check has to come first: sort writes the file back with a closing line, and the rows
        // that lack one would no longer test it.
        EXPECT_EQ(test::runKivdb({"check", db}).status, 0) << what;
        EXPECT_EQ(test::runKivdb({"sort", db}).status, 0) << what;
    }
}

TEST(KivdbRecognition, NewWritesAnEmptyDatabaseAndReplacesNothing) {
    test::TempDirectory dir;
    const std::string db = (dir / "new.inf").string();
    const test::KivdbOutcome made = test::runKivdb({"new", db});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(test::TempDirectory::read(db), ".end\r\n");
    EXPECT_EQ(test::runKivdb({"games", db}).out, "");
    EXPECT_EQ(test::runKivdb(
                  {"import-cheats", db, dir.write("SLUS-00001.cht", "[A]\n80000000 0001\n").string(), "--name", "A"})
                  .status,
              0);
    // The imported game goes in ahead of the closing line that new wrote.
    EXPECT_EQ(test::TempDirectory::read(db), "#A#SLUS-00001\r\n\"A\r\n80000000 0001\r\n.end\r\n");
    // The database holds a game by now, so the last check of the test would see the loss if new
    // wrote its empty text again.
    const test::KivdbOutcome again = test::runKivdb({"new", db});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "kivdb: " + db + " exists already\n");
    EXPECT_EQ(test::runKivdb({"new", dir.path().string()}).status, 2);
    EXPECT_EQ(test::TempDirectory::read(db), "#A#SLUS-00001\r\n\"A\r\n80000000 0001\r\n.end\r\n");
}

} // namespace
} // namespace kiv::cli
