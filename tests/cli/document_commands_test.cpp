/*
 * Runs kivdb's commands inside the test process on a small database file and compares exit status,
 * both output streams and the bytes left on disk. The fixture gives each test its own folder with
 * a fresh database; run() collects what a command prints, and expectFailure() holds a refusal to
 * one error line and an unchanged database. Tests that need text on standard input go through
 * test::runKivdb instead. Where a command changes the database in place, the test puts the first
 * text back before the next case, because later expectations start from it.
 */
#include "cli/kivdb.h"
#include "support/kivdb_run.h"
#include "support/system_reasons.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kiv::cli {
namespace {

namespace fs = std::filesystem;

// Windows-1252 bytes, as on disk: the \xE9 here comes out as \xC3\xA9 in what the commands print,
// and arguments are given in UTF-8 too. Zoo and Caf\xE9 have IDs of different regions; Demo has no
// second # and is addressed as "Demo#". The capitals of .END tell a closing line that was kept
// from one that was written anew, which is ".end".
const std::string kDatabase = "; leading\r\n#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n"
                              "#Caf\xE9#SLES-00002\r\n\xA7N Joker\r\n#Demo\r\n\"d\r\n.END\r\n";

struct Outcome {
    int status;
    std::string out, err;
};

// GoogleTest makes a new object of this class for each test, so no test sees the files of another.
class Kivdb : public ::testing::Test {
protected:
    // Standard output and standard error are kept apart, because the tests also check which of the
    // two a text goes to.
    Outcome run(std::vector<std::string> words) {
        std::ostringstream out, err;
        const int status = runKivdb(words, out, err);
        return {status, out.str(), err.str()};
    }
    // Exit 2 with one error line, and the database untouched.
    void expectFailure(const Outcome& result, const std::string& message) {
        // These checks do not stop the test, so one wrong message in a long list of refusals does
        // not hide the ones after it. The file must still hold kDatabase at this point: a test
        // that changed it has to restore it before calling this.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "kivdb: " + message + "\n");
        EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
    }
    // The order of these three members matters: members are initialised from top to bottom, db is
    // written through dir, and dbArg is made from db. The folder is also the last of them to be
    // destroyed.
    test::TempDirectory dir;
    const fs::path db = dir.write("codelist.inf", kDatabase);
    const std::string dbArg = db.string();
};

TEST_F(Kivdb, ListsGamesInTextOrderWithTheirFilters) {
    const std::string all = "Zoo\tSLUS-00001\nCaf\xC3\xA9\tSLES-00002\nDemo\t\n";
    // Zoo stays ahead of Caf\xE9 since the list follows the file and is not sorted. A region picks
    // games by their ID, SLUS for NTSC and SLES for PAL, so Demo without an ID shows up just when
    // no single region is asked for. The text of --find is matched without regard to letter case,
    // \xC3\x89 against \xC3\xA9 included, and may reach into the # after the name; Demo has that #
    // as well, although its header line does not.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"games", dbArg}, all},
        {{"games", dbArg, "--region", "all"}, all},
        {{"games", dbArg, "--region", "NTSC"}, "Zoo\tSLUS-00001\n"},
        {{"games", dbArg, "--region", "pal"}, "Caf\xC3\xA9\tSLES-00002\n"},
        {{"games", dbArg, "--region", "Jap"}, ""},
        {{"games", dbArg, "--find", "CAF\xC3\x89#"}, "Caf\xC3\xA9\tSLES-00002\n"},
        {{"games", dbArg, "--find", "#"}, all},
    };
    for (const auto& [words, out] : cases) {
        const Outcome result = run(words);
        EXPECT_EQ(result.status, 0) << words.back();
        EXPECT_EQ(result.out, out) << words.back();
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(Kivdb, ListsTheCheatsOfAGame) {
    // Cheats are listed by description alone: neither the leading quote nor the \xA7N mark of the
    // Joker line is printed.
    EXPECT_EQ(run({"cheats", dbArg, "Zoo#SLUS-00001"}).out, "Infinite Lives\n");
    EXPECT_EQ(run({"cheats", dbArg, "Caf\xC3\xA9#SLES-00002"}).out, "Joker\n");
    const Outcome bare = run({"cheats", dbArg, "Demo#"});
    EXPECT_EQ(bare.status, 0);
    EXPECT_EQ(bare.out, "d\n");
}

TEST_F(Kivdb, WritesChangedDatabasesBackThroughTheSave) {
    struct Case {
        std::vector<std::string> words;
        std::string written;
    };
    const fs::path other = dir.write("other.inf", "lead\r\n#Zoo#SLUS-00001\r\n\"New\r\n#New#\r\n.end");
    // delete and merge leave the closing line as .END, while sort writes .end. The merge puts the
    // other file's block in the place where Zoo was, adds New, and takes over neither the other
    // file's leading line nor its closing line.
    const Case cases[] = {
        {{"delete", dbArg, "Zoo#SLUS-00001"},
         "; leading\r\n#Caf\xE9#SLES-00002\r\n\xA7N Joker\r\n#Demo\r\n\"d\r\n.END\r\n"},
        {{"delete", dbArg, "Demo#"},
         "; leading\r\n#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n"
         "#Caf\xE9#SLES-00002\r\n\xA7N Joker\r\n.END\r\n"},
        {{"sort", dbArg},
         "; leading\r\n#Caf\xE9#SLES-00002\r\n\xA7N Joker\r\n#Demo\r\n\"d\r\n"
         "#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n.end\r\n"},
        {{"merge", dbArg, other.string()},
         "; leading\r\n#Zoo#SLUS-00001\r\n\"New\r\n#Caf\xE9#SLES-00002\r\n"
         "\xA7N Joker\r\n#Demo\r\n\"d\r\n#New#\r\n.END\r\n"},
    };
    for (const Case& c : cases) {
        // To OUT the database stays as it was; without -o it is replaced.
        std::vector<std::string> words = c.words;
        // The run with -o comes first because it must find the database unchanged and leave it so;
        // the run in place then has to write the same bytes.
        words.insert(words.end(), {"-o", (dir / "out.inf").string()});
        const Outcome toOut = run(words);
        EXPECT_EQ(toOut.status, 0) << toOut.err;
        EXPECT_EQ(test::TempDirectory::read(dir / "out.inf"), c.written) << c.words[0];
        EXPECT_EQ(test::TempDirectory::read(db), kDatabase);

        const Outcome inPlace = run(c.words);
        EXPECT_EQ(inPlace.status, 0) << inPlace.err;
        // A command that changed the database and succeeded prints nothing on either stream.
        EXPECT_EQ(inPlace.out + inPlace.err, "");
        EXPECT_EQ(test::TempDirectory::read(db), c.written) << c.words[0];
        // The next case starts from the full text again, since its expected bytes are worked out
        // from kDatabase.
        dir.write("codelist.inf", kDatabase);
    }
    // An unchanged database is written too, and gets its closing line; no ".inf" is added.
    const fs::path open = dir.write("open.txt", "#A#\r\n");
    EXPECT_EQ(run({"sort", open.string()}).status, 0);
    EXPECT_EQ(test::TempDirectory::read(open), "#A#\r\n.end\r\n");
    // Merging a file without games changes nothing, and the closing line that sort added is not
    // added a second time.
    EXPECT_EQ(run({"merge", open.string(), dir.write("nothing.inf", ".end\r\n").string()}).status, 0);
    EXPECT_EQ(test::TempDirectory::read(open), "#A#\r\n.end\r\n");
    EXPECT_FALSE(fs::exists(dir / "open.txt.inf"));
}

TEST_F(Kivdb, PrintsWhatAMergeWouldDoAndWritesNothing) {
    // Zoo differs and is replaced, Caf\xE9 differs only in letter case, N\xE9w is new; the plan follows the
    // merged file's order.
    const fs::path other = dir.write("other.inf", "#N\xE9w#\r\n\"n\r\n#Caf\xE9#SLES-00002\r\n\xA7n joker\r\n"
                                                  "#Zoo#SLUS-00001\r\n\"New\r\n.end\r\n");
    const Outcome result = run({"merge", dbArg, other.string(), "--plan"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The three numbers count the games of OTHER: N\xE9w, Zoo and Caf\xE9. Demo is in the database
    // alone, so it is not among the unchanged.
    EXPECT_EQ(result.out, "add N\xC3\xA9w#\nreplace Zoo#SLUS-00001\n1 to add, 1 to replace, 1 unchanged\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
    // codelist.inf and other.inf: the plan leaves no result file and no temporary one.
    EXPECT_EQ(dir.entryCount(), 2U);

    // Both arguments are the same file, so its three games are found equal to themselves.
    const Outcome itself = run({"merge", dbArg, dbArg, "--plan"});
    EXPECT_EQ(itself.out, "0 to add, 0 to replace, 3 unchanged\n");
}

// OTHER of a contributor: games the database has (one of them twice), new games, one whose last line
// has no line end.
const std::string kContributed = "; their leading line\r\n#Zoo#SLUS-00001\r\n\"Better\r\n#Fresh#SLES-00010\r\n\"f\r\n"
                                 "#Zoo#SLUS-00001\r\n\"Second\r\n#Demo\r\n\"e\r\n#Caf\xE9#SLES-00002\r\n\"c\r\n"
                                 "#Last#SLUS-00020\r\n\"l\r\n80000000 0001";

// The contributor's text with only the games whose keys `keep` takes, split the plain way.
std::string onlyGames(const std::string& text, const std::function<bool(const std::string& key)>& keep) {
    // Builds the expected result without the code under test. A block runs from the # of a header
    // up to the # of the next one, or to the end of the text.
    std::string kept;
    // Finding a line end followed by # and stepping over the two bytes of the line end lands on
    // the first header, which drops the leading line. The text must therefore have a line before
    // its first game, as kContributed does.
    for (std::size_t start = text.find("\r\n#") + 2; start < text.size();) {
        const std::size_t next = text.find("\r\n#", start);
        std::string block = text.substr(start, next == std::string::npos ? std::string::npos : next + 2 - start);
        // The header without its # and its line end: in "#Demo" the line end is at 5, so 4
        // characters from position 1 give "Demo".
        const std::string header = block.substr(1, block.find("\r\n") - 1);
        // A header without a second # gets one here, so that keep sees "Demo#", the form in which
        // a key is given on the command line.
        if (keep(header.find('#') == std::string::npos ? header + "#" : header)) {
            // The last game of kContributed has no line end. It gets one, so that the copy holds
            // whole lines whichever game comes last.
            kept += block.ends_with("\r\n") ? block : block + "\r\n";
        }
        start = next == std::string::npos ? text.size() : next + 2;
    }
    return kept;
}

TEST_F(Kivdb, AMergeOfSomeGamesIsTheMergeOfACopyHoldingOnlyThem) {
    // Each case pairs options with a predicate that picks the same games by hand. Together they
    // cover a key, an ID in small letters, the --only=ID form, several values, and --only with
    // --exclude on the same game, where the exclusion wins. Zoo is in OTHER twice, and both of its
    // blocks count as chosen.
    const std::string other = dir.write("other.inf", kContributed).string();
    const struct {
        std::vector<std::string> options;
        std::function<bool(const std::string&)> keep;
    } cases[] = {
        {{"--only", "Zoo#SLUS-00001"}, [](const std::string& key) { return key == "Zoo#SLUS-00001"; }},
        {{"--only", "sles-00010", "--only=SLUS-00020"},
         [](const std::string& key) { return key == "Fresh#SLES-00010" || key == "Last#SLUS-00020"; }},
        {{"--exclude", "Zoo#SLUS-00001", "--exclude", "Demo#"},
         [](const std::string& key) { return key != "Zoo#SLUS-00001" && key != "Demo#"; }},
        {{"--only", "Zoo#SLUS-00001", "--only", "Demo#", "--exclude", "Demo#"},
         [](const std::string& key) { return key == "Zoo#SLUS-00001"; }},
    };
    for (const auto& c : cases) {
        const std::string copy = dir.write("copy.inf", onlyGames(kContributed, c.keep)).string();
        // Each choice is tried as a plan and as a real merge, so the two cannot drift apart in
        // which games they take.
        for (const std::string& plan : {std::string("--plan"), std::string("-o")}) {
            std::vector<std::string> some{"merge", dbArg, other}, whole{"merge", dbArg, copy};
            some.insert(some.end(), c.options.begin(), c.options.end());
            // The two merges write to different files, some.inf and whole.inf, so that both
            // results are there to compare.
            const std::vector<std::string> written = plan == "-o"
                                                         ? std::vector<std::string>{"-o", (dir / "some.inf").string()}
                                                         : std::vector<std::string>{plan};
            some.insert(some.end(), written.begin(), written.end());
            // The output path is added in both rounds and taken off again just below for --plan,
            // which takes no file.
            whole.insert(whole.end(), {plan, (dir / "whole.inf").string()});
            if (plan == "--plan") {
                whole.pop_back();
            }
            const Outcome chosen = run(some);
            const Outcome copied = run(whole);
            EXPECT_EQ(chosen.status, 0) << chosen.err;
            EXPECT_EQ(chosen.out, copied.out) << c.options.front();
            if (plan == "-o") {
                // Compared byte for byte: the order of the games and the treatment of the repeated
                // Zoo have to match as well as the choice.
                EXPECT_EQ(test::TempDirectory::read(dir / "some.inf"), test::TempDirectory::read(dir / "whole.inf"));
            }
        }
    }
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
    // An ID in --only that no game of OTHER has is an error, not an empty merge.
    expectFailure(run({"merge", dbArg, other, "--only", "SLUS-00099"}), "no game with the ID SLUS-00099 in OTHER");
    expectFailure(run({"merge", dbArg, other, "--json"}),
                  "--json goes with --plan: a merge prints nothing (see kivdb merge --help)");
}

TEST_F(Kivdb, AKeyMayBeTheIdOfOneGame) {
    // The ID is found whatever its letter case, unlike the name in a whole key.
    EXPECT_EQ(run({"cheats", dbArg, "slus-00001"}).out, "Infinite Lives\n");
    EXPECT_EQ(run({"show", dbArg, "SLUS-00001", "Infinite Lives"}).out,
              "kind: plain\ndescription: Infinite Lives\ncode: 80010000 0001\n");
    expectFailure(run({"cheats", dbArg, "SLUS-00009"}), "no game with the ID SLUS-00009 in the database");
    // A is in the file twice with the same key and B has the same ID in small letters. The error
    // names A once, since giving its key a second time would not help to choose.
    const fs::path twice = dir.write("twice.inf", "#A#SLPS-00555\r\n\"a\r\n#B#slps-00555\r\n\"b\r\n#A#SLPS-00555\r\n");
    const Outcome several = run({"delete", twice.string(), "SLPS-00555"});
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(several.err, "kivdb: several games have the ID SLPS-00555: A#SLPS-00555, B#slps-00555 (give the whole "
                           "KEY)\n");
    // Written to another file, so the removal by ID can be checked against the whole expected
    // text.
    EXPECT_EQ(run({"delete", dbArg, "sles-00002", "-o", (dir / "out.inf").string()}).status, 0);
    EXPECT_EQ(test::TempDirectory::read(dir / "out.inf"),
              "; leading\r\n#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n#Demo\r\n\"d\r\n.END\r\n");
}

TEST_F(Kivdb, AHyphenReadsTheDatabaseFromStandardInputAndWritesItToStandardOutput) {
    // The second argument of test::runKivdb is what the command finds on its standard input.
    EXPECT_EQ(test::runKivdb({"games", "-"}, kDatabase).out, "Zoo\tSLUS-00001\nCaf\xC3\xA9\tSLES-00002\nDemo\t\n");
    EXPECT_EQ(test::runKivdb({"cheats", "-", "Demo#"}, kDatabase).out, "d\n");
    EXPECT_EQ(test::runKivdb({"search", "-", "lives"}, kDatabase).out,
              "Zoo#SLUS-00001\tInfinite Lives\tInfinite Lives\n1 cheat in 1 game\n");
    EXPECT_EQ(test::runKivdb({"merge", dbArg, "-", "--plan"}, kDatabase).out, "0 to add, 0 to replace, 3 unchanged\n");
    const test::KivdbOutcome refused = test::runKivdb({"lint", "-"}, "[Lives]\n80000000 0001\n");
    EXPECT_EQ(refused.err, "kivdb: standard input is a PCSX cheat file, not a cheat database (import it with kivdb "
                           "import-cheats)\n");
    // Without input text the command meets an empty standard input, which is an error and not a
    // database without games.
    EXPECT_EQ(test::runKivdb({"check", "-"}).err, "kivdb: cannot open standard input: it is empty\n");
    // A database that is written is never read from standard input: "-" is a file's name there.
    expectFailure(run({"sort", "-"}), "cannot open -: the file is missing or empty");

    const Outcome sorted = run({"sort", dbArg, "-o", "-"});
    EXPECT_EQ(sorted.status, 0) << sorted.err;
    // Sent to standard output, a database keeps its own bytes: Caf\xE9 stays one Windows-1252 byte
    // here, while lists such as that of games are printed in UTF-8.
    EXPECT_EQ(sorted.out, "; leading\r\n#Caf\xE9#SLES-00002\r\n\xA7N Joker\r\n#Demo\r\n\"d\r\n"
                          "#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n.end\r\n");
    // Zoo exists already, so the new cheat goes to the end of its block and no second Zoo header
    // appears.
    const Outcome added = run({"add", dbArg, "--name", "Zoo", "--id", "SLUS-00001", "--description", "More", "--code",
                               "80010000 0002", "-o", "-"});
    EXPECT_EQ(added.out, "; leading\r\n#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n\"More\r\n"
                         "80010000 0002\r\n#Caf\xE9#SLES-00002\r\n\xA7N Joker\r\n#Demo\r\n\"d\r\n.END\r\n");
    // The report of a command that writes the database goes to stderr then.
    const fs::path page = dir.write("page.cht", "[Fly]\n80000000 0001\n");
    const Outcome imported =
        run({"import-cheats", dbArg, page.string(), "--id", "SLUS-00030", "--name", "Fly", "-o", "-"});
    // substr(11) cuts off "; leading" and its line end, 9 + 2 bytes, so the expected text is the
    // leading line, the new game and then the rest of the database as it was. One more line on
    // this stream would make it part of the database, which is why the report has to go elsewhere.
    EXPECT_EQ(imported.out, "; leading\r\n#Fly#SLUS-00030\r\n\"Fly\r\n80000000 0001\r\n" + kDatabase.substr(11));
    EXPECT_EQ(imported.err, "1 cheat imported into 1 game from 1 file, 0 notes\n");
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
    // A "-" taken for a file name would have left a file of that name in the working directory.
    EXPECT_FALSE(fs::exists("-"));
}

TEST_F(Kivdb, ExportsTheBlockExactlyToACheatFile) {
    // An exported block is the game's own lines alone, without the leading line or the closing
    // line of the database.
    const std::string block = "#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n";
    // .cht is added unless the name ends in it already, in either letter case; another extension
    // is kept in front of it, so zoo.txt becomes zoo.txt.cht.
    const std::pair<std::string, std::string> names[] = {
        {"zoo", "zoo.cht"}, {"zoo.txt", "zoo.txt.cht"}, {"ZOO.CHT", "ZOO.CHT"}};
    for (const auto& [given, written] : names) {
        const Outcome result = run({"export", dbArg, "Zoo#SLUS-00001", (dir / given).string()});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(test::TempDirectory::read(dir / written), block);
    }
    EXPECT_FALSE(fs::exists(dir / "zoo"));
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
}

TEST_F(Kivdb, RefusesWhatItCannotDoAndWritesNothing) {
    const std::string out = (dir / "out.inf").string();
    const fs::path empty = dir.write("empty.inf", "");
    // Zoo exists with an ID, but a KEY that holds a # has to match name and ID together, so "Zoo#"
    // finds nothing. The next refusal shows that the name's letter case counts as well.
    expectFailure(run({"delete", dbArg, "Zoo#", "-o", out}), "no game Zoo# in the database");
    expectFailure(run({"cheats", dbArg, "zoo#SLUS-00001"}), "no game zoo#SLUS-00001 in the database");
    expectFailure(run({"export", dbArg, "Nope#", out}), "no game Nope# in the database");
    expectFailure(run({"sort", (dir / "missing.inf").string(), "-o", out}),
                  "cannot open " + (dir / "missing.inf").string() + ": the file is missing or empty");
    expectFailure(run({"games", empty.string()}), "cannot open " + empty.string() + ": the file is missing or empty");
    const std::string folder = dir.path().string();
    expectFailure(run({"check", folder}), "cannot open " + folder + ": it is a folder");
    expectFailure(run({"import", dbArg, folder, "--id", "SLUS-00001"}), "cannot open " + folder + ": it is a folder");
#if !defined(_WIN32)
    const std::string pipe = (dir / "pipe").string();
    // Opening a pipe for reading waits until some program opens it for writing, so the command has
    // to find out what the path is before it opens it; otherwise this test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    expectFailure(run({"games", pipe}), "cannot open " + pipe + ": it is not a regular file");
    fs::remove(pipe);
#endif
    expectFailure(run({"merge", dbArg, (dir / "missing.inf").string(), "-o", out}),
                  "cannot open " + (dir / "missing.inf").string() + ": the file is missing or empty");
    expectFailure(run({"export", dbArg, "Zoo#SLUS-00001", ""}), "CHTFILE is empty (see kivdb export --help)");
    // The file that export writes is an argument, so the -o that other commands take is unknown to
    // it.
    expectFailure(run({"export", dbArg, "Zoo#SLUS-00001", "-o"}), "unknown option -o (see kivdb export --help)");
    expectFailure(run({"merge", dbArg, dbArg, "--plan", "-o", out}),
                  "--plan writes nothing: -o cannot be used with it");
    expectFailure(run({"sort", dbArg, "-o", ""}), "OUT is empty (see kivdb sort --help)");
    expectFailure(run({"games", dbArg, "--region", "EU"}),
                  "unknown region EU (NTSC, PAL, JAP or ALL) (see kivdb games --help)");
    expectFailure(run({"games", dbArg, "--region", "PAL", "--find", "x"}),
                  "--region and --find cannot be used together (see kivdb games --help)");
    // \xE2\x82\xAD is U+20AD, which has no byte in Windows-1252. Such a key gets its own message
    // instead of being reported as a game that is not there.
    expectFailure(run({"cheats", dbArg, "Zoo\xE2\x82\xAD#"}),
                  "KEY holds a character that a Windows-1252 database cannot hold");
    expectFailure(run({"sort", dbArg, "extra"}), "unexpected argument extra (see kivdb sort --help)");
    expectFailure(run({"delete", dbArg}), "missing KEY (see kivdb delete --help)");
    expectFailure(run({"sort", dbArg, "--fast"}), "unknown option --fast (see kivdb sort --help)");
    // An error is one line, whatever line breaks the arguments in it hold.
    expectFailure(run({"cheats", dbArg, "Zoo\n#SLUS\r00001"}), "no game Zoo / #SLUS / 00001 in the database");
    // A CR and an LF together count as one break and give a single " / ".
    expectFailure(run({"sort", dbArg, "--fa\r\nst"}), "unknown option --fa / st (see kivdb sort --help)");
    // The option was typed as -o, but the message names it by its long form.
    expectFailure(run({"sort", dbArg, "-o"}), "--output needs a value (see kivdb sort --help)");
    expectFailure(run({"frobnicate", dbArg}), "unknown command frobnicate (see kivdb --help)");
    // Several refusals above were given this path as their output, and none of them may have
    // created it.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Kivdb, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    const std::string missingFolder = (dir / "no folder" / "out.inf").string();
    // The saving message has two lines of its own, which are joined by " / " to keep the error on
    // one line. export puts its reason after a colon instead, and names the file with the .cht it
    // added.
    expectFailure(run({"sort", dbArg, "-o", missingFolder}),
                  missingFolder + " couldn't be saved. / " + test::missingFolderReason());
    expectFailure(run({"export", dbArg, "Zoo#SLUS-00001", (dir / "no folder" / "z").string()}),
                  (dir / "no folder" / "z.cht").string() + " couldn't be written: " + test::missingFolderReason());

    // On POSIX systems replacing a file by renaming needs write permission on the folder and none
    // on the file, so the system alone would let a read-only database be replaced.
    fs::permissions(db, fs::perms::owner_read);
    const Outcome locked = run({"delete", dbArg, "Zoo#SLUS-00001"});
    EXPECT_EQ(locked.status, 2);
    EXPECT_EQ(locked.err, "kivdb: Cannot replace " + dbArg + " / It is marked read-only\n");
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
    EXPECT_EQ(dir.entryCount(), 1U) << "a temporary file was left behind";
}

TEST_F(Kivdb, AnUnreadableDatabaseIsAnError) {
#if defined(_WIN32)
    GTEST_SKIP() << "no permission bits make a file unreadable on Windows: its access list does";
#else
    // Permission bits do not stop root from reading, so the command would succeed and the test
    // would fail for no fault of kivdb.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    fs::permissions(db, fs::perms::none);
    const Outcome result = run({"sort", dbArg});
    // The permissions come back before the check, because expectFailure reads the database itself.
    fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write);
    expectFailure(result, "cannot read " + dbArg + ": Permission denied");
#endif
}

TEST_F(Kivdb, ShowsHelpAndVersion) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("kivdb games   DB [--region NTSC|PAL|JAP|ALL | --find TEXT] [--json]\n"),
              std::string::npos);
    EXPECT_EQ(help.err, "");
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // KIV_VERSION is a macro for a string literal, which the compiler joins with its neighbours
    // into one text.
    EXPECT_EQ(version.out, "kivdb " KIV_VERSION "\n");
    // Without any words the same help text is printed, but as an error: on standard error and with
    // status 2.
    const Outcome nothing = run({});
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.err, help.out);
}

} // namespace
} // namespace kiv::cli
