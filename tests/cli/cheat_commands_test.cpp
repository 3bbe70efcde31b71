/*
 * Runs kivdb's commands for single cheats against a small database on disk and compares the exit
 * status, both output streams and the bytes of the file afterwards. The fixture writes the same
 * database afresh for its tests; a test that needs another shape overwrites it before the first
 * command. run() calls the program's entry function in this process with string streams in place
 * of the console. Across the tests, status 0 means done, 1 that cheat data was found invalid, and
 * 2 that the command line, a file or a lookup failed. The last test stands outside the fixture and
 * reads a large generated database.
 */
#include "cli/kivdb.h"
#include "support/crlf_text.h"
#include "support/shaped_database.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using kiv::test::crlfLines;

namespace kiv::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class CheatCommands : public testing::Test {
protected:
    // The test's own name is part of the folder name, so tests of this fixture that run at the
    // same time in separate processes do not overwrite each other's database.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kivdb-cheats-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        db_ = (dir_ / "codelist.inf").string();
        write(db_, kDatabase);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps the CRLF line ends as they are on Windows too. The stream is a temporary,
    // so it is flushed and closed at the end of the statement, before a command opens the file.
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The words are the arguments without the program name. Both streams are fresh for each call,
    // so a test can run several commands and look at one outcome alone.
    Outcome run(std::vector<std::string> words) {
        std::ostringstream out, err;
        const int status = runKivdb(words, out, err);
        return {status, out.str(), err.str()};
    }

    // The first character of a line gives its kind: # a game's name and ID, a double quote a plain
    // cheat, byte A7 a joker, & a group, a dot a comment, $ an extension, % a reference to a
    // group. Two cheats of the second game are faulty on purpose: one has a slash in its name, the
    // other has no direction letter after A7. Changing a line here changes the counts and the
    // edited texts that the tests expect.
    inline static const std::string kDatabase =
        crlfLines({"#Demo Game#SLUS-00000", "\"Infinite Health", ".Keep it", "80012345 FFFF", "\xA7R Jump",
                   "D0012345 ????", "&Levels", "80000000 0001", "$01 One", "$02 Two", "\"Level", "800123?? 0000",
                   "%Levels", "#Other#sles-12345", "\"Bad/One", "80000000 0000", "\xA7Xyz", ".end"});
    fs::path dir_;
    std::string db_;
};

TEST_F(CheatCommands, ShowPrintsTheFieldsAsSelectingTheCheatFillsThem) {
    const std::string key = "Demo Game#SLUS-00000";
    EXPECT_EQ(run({"show", db_, key, "Infinite Health"}).out,
              "kind: plain\ndescription: Infinite Health\ncomments: Keep it\ncode: 80012345 FFFF\n");
    // The R after byte A7 is the direction and no part of the name, so the cheat is asked for as
    // "Jump" and shown as reversed.
    EXPECT_EQ(run({"show", db_, key, "Jump"}).out,
              "kind: joker\ndirection: Reversed\ndescription: Jump\ncode: D0012345 ????\n");
    EXPECT_EQ(run({"show", db_, key, "Levels"}).out,
              "kind: group\ndescription: Levels\ncode: 80000000 0001\nextension: $01 One\nextension: $02 Two\n");
    // "Xyz" has neither N nor R in the direction's place, so the whole word is the description and
    // the direction falls back to Normal. The list of cheats still cuts the first letter off,
    // which is why the check below reports the same cheat as "yz".
    EXPECT_EQ(run({"show", db_, "Other#sles-12345", "Xyz"}).out, "kind: joker\ndirection: Normal\ndescription: Xyz\n");
    const Outcome missing = run({"show", db_, key, "Nothing"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    // rfind with position 0 can match at the very start alone, which makes it a test for the
    // prefix.
    EXPECT_EQ(missing.err.rfind("kivdb: ", 0), 0u);
    EXPECT_EQ(run({"show", db_, "No#Game", "Jump"}).status, 2);
}

TEST_F(CheatCommands, CheckReportsEachInvalidCheatAndTheCounts) {
    const Outcome check = run({"check", db_});
    EXPECT_EQ(check.status, 1);
    // The first game holds four cheats and the second two, which gives 6 in 2 games. The slash and
    // the joker without a direction are the 2 invalid ones, and they turn the status to 1.
    EXPECT_EQ(check.out, "Other#sles-12345\tBad/One\tFor path in description use \\ instead of / character.\n"
                         "Other#sles-12345\tyz\tcannot be read under its listed name\n"
                         "6 cheats in 2 games checked, 2 invalid\n");
    // A game without cheats still counts as a game, so the summary pairs "1 cheat" with "2 games".
    write(db_, crlfLines({"#A#SLUS-00001", "\"Fine", "80000000 0000", "#Empty#SLUS-00002"}));
    EXPECT_EQ(run({"check", db_}).out, "1 cheat in 2 games checked, 0 invalid\n");
    EXPECT_EQ(run({"check", db_}).status, 0);
    EXPECT_EQ(run({"check", (dir_ / "missing.inf").string()}).status, 2);
}

TEST_F(CheatCommands, CheckJoinsMultiLineMessagesAndChecksARepeatedGameOnItsOwn) {
    // The group G belongs to the first block and the reference %G to the second. Both blocks have
    // the same key, yet the reference fails, because groups are looked up within one block. G, Ref
    // and Wild make 3 cheats, of which the last two are invalid.
    write(db_, crlfLines({"#A#SLUS-00001", "&G", "$01 One", "#A#SLUS-00001", "\"Ref", "800000?? 0000", "%G", "\"Wild",
                          "800000?? 0000", ".end"}));
    EXPECT_EQ(run({"check", db_}).out,
              "A#SLUS-00001\tRef\tThe code extension group '%G' does not exists.\n"
              "A#SLUS-00001\tWild\tYou are using wild cards in the Game Shark code. / You should provide a code "
              "extension.\n"
              "3 cheats in 2 games checked, 2 invalid\n");
}

TEST_F(CheatCommands, AddStoresTheCheatAsSaveDoes) {
    const Outcome added =
        run({"add", db_, "--name", " Demo Game ", "--id", "slus-00000", "--description", "Level", "--code",
             "8001 23?? 0000", "--code", "", "--extension", "%Levels", "--extension", " $03 Three"});
    EXPECT_EQ(added.status, 0) << added.err;
    std::string expected = kDatabase;
    const std::string oldLevel = crlfLines({"\"Level", "800123?? 0000", "%Levels"});
    expected.replace(expected.find(oldLevel), oldLevel.size(),
                     crlfLines({"\"Level", "800123?? 0000", "%Levels", "$03 Three"}));
    EXPECT_EQ(read(db_), expected);

    // With -o the result goes to another file, so the database must still hold the bytes of the
    // first add.
    const std::string out = (dir_ / "out").string();
    EXPECT_EQ(run({"add", db_, "--name", "Middle", "--id", "SCES-00001", "--description", "Jump", "--code",
                   "D0000000 00??", "--joker", "normal", "-o", out})
                  .status,
              0);
    EXPECT_EQ(read(db_), expected);
    const std::string otherGame = "#Other#sles-12345\r\n";
    // The new game goes between "Demo Game" and "Other", in order of name, and "--joker normal" is
    // written as byte A7 followed by N and a space.
    expected.insert(expected.find(otherGame), crlfLines({"#Middle#SCES-00001", "\xA7N Jump", "D0000000 00??"}));
    EXPECT_EQ(read(out), expected);
}

TEST_F(CheatCommands, AddRefusesInputAndWritesNothing) {
    const Outcome refused = run({"add", db_, "--name", "New", "--id", "SLUS-00009", "--description", "Ref", "--code",
                                 "800000?? 0000", "--extension", "%Levels"});
    EXPECT_EQ(refused.status, 1); // the groups of another game do not count
    EXPECT_EQ(refused.err, "kivdb: The code extension group '%Levels' does not exists.\n");
    const Outcome id =
        run({"add", db_, "--name", "New", "--id", "SLUS-0000", "--description", "X", "--code", "80000000 0000"});
    EXPECT_EQ(id.status, 1);
    // The first 80 characters take in the first line of the message and the start of its second,
    // with the " / " that joins them.
    EXPECT_EQ(id.err.substr(0, 80), "kivdb: The game id is invalid. It should have the format Szxx-0000. / Where z is");
    EXPECT_EQ(run({"add", db_, "--name", "New", "--id", "SLUS-00009", "--description", "X", "--only", "--code",
                   "80000000 0000"})
                  .status,
              2);
    EXPECT_EQ(run({"add", db_, "--name", "New", "--id", "SLUS-00009", "--code", "80000000 0000"}).status, 2);
    EXPECT_EQ(run({"add", db_, "--name", "New", "--id", "SLUS-00009", "--description", "X", "--joker", "sideways",
                   "--code", "80000000 00??"})
                  .status,
              2);
    // The name is a euro sign and an emoji in UTF-8. The database keeps one byte per character,
    // and no single byte can stand for the emoji, so the name is turned down.
    EXPECT_EQ(
        run({"add", db_, "--name", "\xE2\x82\xAC\xF0\x9F\x98\x80", "--id", "SLUS-00009", "--description", "X"}).status,
        2);
    // One comparison after all the refusals is enough, since a write by any of them would still
    // show here.
    EXPECT_EQ(read(db_), kDatabase);
}

TEST_F(CheatCommands, RemoveCutsTheCheatOrFailsWithoutWriting) {
    EXPECT_EQ(run({"remove", db_, "Demo Game#SLUS-00000", "Jump"}).status, 0);
    std::string expected = kDatabase;
    const std::string jump = crlfLines({"\xA7R Jump", "D0012345 ????"});
    // Cutting the two lines of the cheat from the original text gives the expected bytes, so a
    // change anywhere else in the file would fail the test too.
    expected.erase(expected.find(jump), jump.size());
    EXPECT_EQ(read(db_), expected);
    EXPECT_EQ(run({"remove", db_, "Other#sles-12345", "yz"}).status, 2); // listed, but not found by that name
    EXPECT_EQ(run({"remove", db_, "Demo Game#SLUS-00000", "Jump"}).status, 2);
    EXPECT_EQ(run({"remove", db_, "Nobody#SLUS-00000", "Jump"}).status, 2);
    EXPECT_EQ(read(db_), expected);
}

TEST_F(CheatCommands, TheSaveChecksTheGameInOnce) {
    // After the removal the comment ".end" is the last line: the text is closed, and a second check-in
    // must not see the block without it and add it again.
    write(db_, crlfLines({"#Doom#SLUS-01234", "\"Foo", ".end", "\"Bar", "80000000 0001"}));
    EXPECT_EQ(run({"remove", db_, "Doom#SLUS-01234", "Bar"}).status, 0);
    EXPECT_EQ(read(db_), crlfLines({"#Doom#SLUS-01234", "\"Foo", ".end"}));
}

TEST_F(CheatCommands, NamesAndKeysMayBeginWithADash) {
    write(db_, crlfLines({"#-Zone#SLUS-00001", "\"-Max Money", "80000000 0001", "\"-", "80000000 0002", ".end"}));
    // A lone dash is a name as well, and the list prints it like any other.
    EXPECT_EQ(run({"cheats", db_, "-Zone#SLUS-00001"}).out, "-Max Money\n-\n");
    EXPECT_EQ(run({"show", db_, "-Zone#SLUS-00001", "-Max Money"}).out,
              "kind: plain\ndescription: -Max Money\ncode: 80000000 0001\n");
    // show takes a database, a key and a name. The word after these three is one too many, so its
    // dash makes it an unknown option and not a name.
    const Outcome extra = run({"show", db_, "-Zone#SLUS-00001", "-Max Money", "--bogus"});
    EXPECT_EQ(extra.status, 2);
    EXPECT_EQ(extra.err, "kivdb: unknown option --bogus (see kivdb show --help)\n");
    EXPECT_EQ(run({"remove", db_, "-Zone#SLUS-00001", "-Max Money"}).status, 0);
    EXPECT_EQ(read(db_), crlfLines({"#-Zone#SLUS-00001", "\"-", "80000000 0002", ".end"}));
}

TEST(CheatCommandsShapes, CheckReadsEveryCheatOfADatabaseOfRealShape) {
    test::TempDirectory dir;
    const fs::path db = dir.write("shaped.inf", test::shapedDatabase());
    std::ostringstream out, err;
    runKivdb({"check", db.string()}, out, err);
    const std::string report = out.str();
    // How many cheats are invalid is left open. What matters is that no cheat is listed under a
    // name by which it cannot then be read, as happens to "yz" in the small database.
    EXPECT_EQ(report.find("cannot be read under its listed name"), std::string::npos);
    EXPECT_NE(report.find(" cheats in 601 games checked, "), std::string::npos) << report.substr(report.size() - 80);
}

} // namespace
} // namespace kiv::cli
