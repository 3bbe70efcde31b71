/*
 * Runs the lint, diff and search commands of kivdb on small database files and compares exit
 * status, output and error text word for word. The fixture writes its databases into a temporary
 * directory, and each test passes their paths to run and checks the outcome it gets back.
 * Databases are written in Windows-1252 bytes with CR LF line ends, while the expected output is
 * UTF-8, so \xE9 goes in and \xC3\xA9 comes out. Status 0 means lint or diff had nothing to report
 * or search had a hit, 1 means the opposite, and 2 means the command refused.
 */
#include "database/cheat_search.h"
#include "support/crlf_text.h"
#include "support/kivdb_run.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>

using kiv::test::crlfLines;

namespace kiv::cli {
namespace {

const std::string kDatabase =
    crlfLines({"; leading", "#Caf\xE9#SLES-00002", "\"Infinite Lives", ".Needs the \xE9lan", "80010000 0001",
               "\"Lives Again", "80010000 0002", "#Caf\xE9#SLES-00002", "\xA7N Joker", "D0010000 ????",
               "#Scratch#SLUS-00001", "\"Pad", "1F001000 0001", ".end"});

// Members are built in declaration order, so dir has to stay above db and clean, whose
// initialisers write into it.
class HealthCommands : public ::testing::Test {
protected:
    static test::KivdbOutcome run(const std::vector<std::string>& words) { return test::runKivdb(words); }
    test::TempDirectory dir;
    const std::string db = dir.write("codelist.inf", kDatabase).string();
    // One game with one cheat and nothing for lint to find, the counterpart to db for the status 0
    // case.
    const std::string clean = dir.write("clean.inf", crlfLines({"#Demo#SLUS-00001", "\"A", "80010000 0001"})).string();
};

TEST_F(HealthCommands, LintPrintsOneLinePerFindingAndTheCounts) {
    const test::KivdbOutcome found = run({"lint", db});
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.out,
              "conflict\tCaf\xC3\xA9#SLES-00002\tLives Again\t80010000 0002 against 80010000 0001 of Infinite Lives "
              "(line 3)\n"
              "duplicate-game\tCaf\xC3\xA9#SLES-00002\t\tsame key as line 2: this block cannot be opened by its key\n"
              "2 findings in 2 games\n");
    EXPECT_EQ(found.err, "");

    // The third finding depends on the target: without --target the 1F code of Pad passes, with
    // pcsx it is reported and the count goes from 2 to 3. Only the end of the output is compared
    // here, as the other findings are pinned above.
    const test::KivdbOutcome pcsx = run({"lint", db, "--target", "pcsx"});
    EXPECT_EQ(pcsx.status, 1);
    EXPECT_TRUE(pcsx.out.ends_with("unsupported-code\tScratch#SLUS-00001\tPad\tline 13: 1F001000 0001: opcode 1F is "
                                   "not run by PCSX-Redux\n3 findings in 3 games\n"))
        << pcsx.out;

    const test::KivdbOutcome none = run({"lint", clean, "--target", "duckstation"});
    EXPECT_EQ(none.status, 0);
    // The file holds one game, yet the line says 0 games: the count covers games with findings,
    // not games read.
    EXPECT_EQ(none.out, "0 findings in 0 games\n");
}

TEST_F(HealthCommands, LintReportsTheRulesChosen) {
    // Without options db gives one conflict and one duplicate-game. The first case keeps one by
    // --rule. The second drops both, and also covers the --ignore=VALUE form and a rule name in
    // other letter case. In the third, --ignore wins over a --rule that names the same rule, so of
    // empty-game and duplicate-game only the latter is left.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--rule", "conflict"},
         "conflict\tCaf\xC3\xA9#SLES-00002\tLives Again\t80010000 0002 against 80010000 0001 "
         "of Infinite Lives (line 3)\n1 finding in 1 game\n"},
        {{"--ignore", "conflict", "--ignore=Duplicate-Game"}, "0 findings in 0 games\n"},
        {{"--rule", "empty-game", "--rule", "duplicate-game", "--ignore", "empty-game"},
         "duplicate-game\tCaf\xC3\xA9#SLES-00002\t\tsame key as line 2: this block cannot be opened by its key\n"
         "1 finding in 1 game\n"},
    };
    for (const auto& [options, out] : cases) {
        std::vector<std::string> words{"lint", db};
        words.insert(words.end(), options.begin(), options.end());
        EXPECT_EQ(run(words).out, out) << options.back();
    }
    // This rule can only be judged against a target, so asking for it alone is an error instead of
    // an empty result.
    EXPECT_EQ(run({"lint", db, "--rule", "unsupported-code"}).err,
              "kivdb: --rule unsupported-code needs --target (see kivdb lint --help)\n");
}

// A release check: the findings of the last release are known; a cheat added in front moves every line
// after it, and only what it brings is reported.
TEST_F(HealthCommands, ABaselineOfAnEarlierLintLeavesOutTheFindingsItHolds) {
    // The JSON output is stored unchanged as the baseline, so the test also proves that what lint
    // --json writes can be read back by --baseline.
    const test::KivdbOutcome known = run({"lint", db, "--json"});
    const std::string baseline = dir.write("known.jsonl", known.out).string();
    const test::KivdbOutcome same = run({"lint", db, "--baseline", baseline});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "0 findings in 0 games\n");

    const std::string grown =
        dir.write("grown.inf",
                  crlfLines({"; leading", "; another leading line", "#Caf\xE9#SLES-00002", "\"Infinite Lives",
                             ".Needs the \xE9lan", "80010000 0001", "\"Lives Again", "80010000 0002", "\"Lives Again",
                             "80010000 0003", "#Caf\xE9#SLES-00002", "\xA7N Joker", "D0010000 ????",
                             "#Scratch#SLUS-00001", "\"Pad", "1F001000 0001", ".end"}))
            .string();
    // The old conflict (0002 against 0001) and the duplicate game stay hidden although the lines
    // they refer to have moved, so a finding is not matched by line number. The new conflict has
    // the same rule, game and cheat name as the known one and differs in its code 0003, so those
    // three alone must not be enough for a match.
    const test::KivdbOutcome next = run({"lint", grown, "--baseline", baseline});
    EXPECT_EQ(next.status, 1);
    EXPECT_EQ(next.out,
              "duplicate-cheat\tCaf\xC3\xA9#SLES-00002\tLives Again\tlisted under this name at line 7 already: "
              "only that one can be opened\n"
              "conflict\tCaf\xC3\xA9#SLES-00002\tLives Again\t80010000 0003 against 80010000 0001 of Infinite "
              "Lives (line 4)\n"
              "2 findings in 1 game\n");
    // Valid JSON, but with no more than a rule in it: a baseline entry that lacks the rest of a
    // finding is refused with its line number.
    const std::string broken = dir.write("broken.jsonl", "{\"rule\": \"conflict\"}\n").string();
    EXPECT_EQ(run({"lint", db, "--baseline", broken}).err,
              "kivdb: " + broken + " is not the output of kivdb lint --json: line 1\n");
}

TEST_F(HealthCommands, DiffPrintsTheChangedGamesAndCheats) {
    // Holds one Café block where db has two. The first pairs with the first and shows as changed,
    // since Infinite Lives went from 0001 to 0009, More came and Lives Again went. The second has
    // no partner and shows as removed. Scratch is the same in both and appears only in the totals.
    const std::string after =
        dir.write("after.inf", crlfLines({"#New#SLUS-00009", "\"Fly", "80000000 0001", "#Caf\xE9#SLES-00002",
                                          "\"Infinite Lives", "80010000 0009", "\"More", "80010000 0003",
                                          "#Scratch#SLUS-00001", "\"Pad", "1F001000 0001"}))
            .string();
    const test::KivdbOutcome changed = run({"diff", db, after});
    EXPECT_EQ(changed.status, 1);
    EXPECT_EQ(changed.out, "+ New#SLUS-00009\n"
                           "~ Caf\xC3\xA9#SLES-00002\n"
                           "  ~ Infinite Lives\n"
                           "  + More\n"
                           "  - Lives Again\n"
                           "- Caf\xC3\xA9#SLES-00002\n"
                           "1 added, 1 removed, 1 changed, 1 unchanged\n");
    EXPECT_EQ(run({"diff", db, after, "--stat"}).out, "1 added, 1 removed, 1 changed, 1 unchanged\n");
    // A file against itself must pair both blocks of the repeated key, else one would show as
    // added or removed instead of 3 unchanged.
    const test::KivdbOutcome same = run({"diff", db, db});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "0 added, 0 removed, 0 changed, 3 unchanged\n");
}

TEST_F(HealthCommands, SearchPrintsOneLinePerCheatAndTheCounts) {
    // The third column is the line that matched. Here that is the name itself, found regardless of
    // letter case.
    const test::KivdbOutcome names = run({"search", db, "LIVES"});
    EXPECT_EQ(names.status, 0);
    EXPECT_EQ(names.out, "Caf\xC3\xA9#SLES-00002\tInfinite Lives\tInfinite Lives\n"
                         "Caf\xC3\xA9#SLES-00002\tLives Again\tLives Again\n"
                         "2 cheats in 1 game\n");
    // \xC3\x89 is a capital É in UTF-8 and the file has a small one as \xE9, so the match has to
    // ignore case beyond ASCII. The comment is printed without its leading dot.
    EXPECT_EQ(run({"search", db, "\xC3\x89LAN"}).out, "Caf\xC3\xA9#SLES-00002\tInfinite Lives\tNeeds the \xC3\xA9lan\n"
                                                      "1 cheat in 1 game\n");
    // Spaces are dropped on both sides, so the text becomes 001000. It is found inside
    // 800100000001 from the second digit and inside 1F0010000001 from the third, which means a
    // match may start anywhere in a code. Joker sits in the second Café block, hence 3 games.
    const test::KivdbOutcome codes = run({"search", db, "0010 00", "--codes"});
    EXPECT_EQ(codes.status, 0);
    EXPECT_EQ(codes.out, "Caf\xC3\xA9#SLES-00002\tInfinite Lives\t80010000 0001\n"
                         "Caf\xC3\xA9#SLES-00002\tLives Again\t80010000 0002\n"
                         "Caf\xC3\xA9#SLES-00002\tJoker\tD0010000 ????\n"
                         "Scratch#SLUS-00001\tPad\t1F001000 0001\n"
                         "4 cheats in 3 games\n");
    // The closing .end is the only line with this text, and it must not be taken for a comment. No
    // hit gives status 1, with the count still printed.
    const test::KivdbOutcome nothing = run({"search", db, "end"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "0 cheats in 0 games\n");
}

TEST_F(HealthCommands, SearchReadsALargeFileInPiecesAsTheWholeText) {
    std::string text;
    // Games hold 0 to 6 cheats in turn, so blocks differ in length and some are empty. Of cheats 0
    // to 5, numbers 0 and 3 match by name and 0, 2 and 4 by comment, while 1 and 5 do not match.
    for (int game = 0; text.size() < 300 * 1024; ++game) {
        text += "#Game " + std::to_string(game) + "#SLUS-" + std::to_string(10000 + game) + "\r\n";
        for (int cheat = 0; cheat < game % 7; ++cheat) {
            text += "\"Cheat " + std::to_string(cheat) + (cheat % 3 == 0 ? " Infinite" : "") + "\r\n";
            text += (cheat % 2 == 0 ? ".infinite note\r\n" : "") + std::string("800A1234 0063\r\n");
        }
    }
    const std::string path = dir.write("large.inf", text).string();
    // The expected result comes from searching the whole text in memory, so a cheat lost, doubled
    // or cut where the command splits the file would show as a difference.
    const std::vector<SearchHit> hits = searchCheats(text, *searchQuery("infinite", SearchQuery::In::NamesAndComments));
    ASSERT_GT(hits.size(), 1000U);
    std::string expected;
    std::size_t games = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        expected += hits[i].key + "\t" + hits[i].listedName + "\t" + hits[i].line + "\n";
        // Hits of one game follow each other, so a game is counted whenever gameStart differs from
        // the hit before.
        games += i == 0 || hits[i].gameStart != hits[i - 1].gameStart;
    }
    expected += std::to_string(hits.size()) + " cheats in " + std::to_string(games) + " games\n";
    EXPECT_EQ(run({"search", path, "infinite"}).out, expected);
}

// A file of several parts is judged from all of them: its start, its end and what any part holds.
TEST_F(HealthCommands, SearchJudgesALargeFileFromEveryPart) {
    std::string games;
    for (int game = 0; games.size() < 3 * 1024 * 1024; ++game) {
        games += "#Game " + std::to_string(game) + "#SLUS-" + std::to_string(10000 + game) + "\r\n\"Lives\r\n";
    }
    const std::string duckStation = "; Game\n\n[Infinite Health]\nType = Gameshark\n8005DF0A 0000\n";
    std::string withNul = games;
    // Lands a little past 2 MiB, well away from both the start and the end of the text.
    withNul[withNul.size() * 2 / 3] = '\0';
    const struct {
        const char* what;
        std::string bytes;
        int status;
        std::string said;
    } cases[] = {
        {"no closing line", games, 0, ""},
        {"leading lines and a closing line without CR LF", std::string(3 * 1024 * 1024, ';') + "\r\n.END", 1, ""},
        {"a byte no database holds in a later part", withNul, 2, " is not a cheat database"},
        {"another emulator's cheat file at the start", duckStation + std::string(3 * 1024 * 1024, 'x'), 2,
         " is a DuckStation cheat file, not a cheat database (import it with kivdb import-cheats)"},
    };
    for (const auto& [what, bytes, status, said] : cases) {
        const std::string path = dir.write("large.inf", bytes).string();
        const test::KivdbOutcome found = run({"search", path, "lives"});
        EXPECT_EQ(found.status, status) << what;
        EXPECT_EQ(found.err, said.empty() ? "" : "kivdb: " + path + said + "\n") << what;
        if (status == 2) {
            // Only cheats before the part that holds the byte, none after it.
            const std::size_t before = std::min(bytes.find('\0'), bytes.size());
            // Each game here has one cheat that matches, so the headers before the bad byte limit
            // the lines that may be printed. The header at offset 0 has no line break in front and
            // is not counted. Without a NUL, before is the size of the text; the DuckStation case
            // has no header at all, so nothing may be printed.
            std::size_t gamesBefore = 0;
            for (std::size_t at = bytes.find("\n#"); at < before; at = bytes.find("\n#", at + 1)) {
                ++gamesBefore;
            }
            EXPECT_LE(static_cast<std::size_t>(std::count(found.out.begin(), found.out.end(), '\n')), gamesBefore)
                << what;
        } else {
            // Takes what follows the last " in ", such as "0 games", and checks that the output
            // closes with the full count line around it.
            EXPECT_TRUE(found.out.ends_with(" cheats in " + found.out.substr(found.out.rfind(" in ") + 4))) << what;
        }
    }
}

TEST_F(HealthCommands, RefuseWhatTheyCannotDo) {
    // Missing TEXT and empty TEXT are separate errors. Of the three characters in the Windows-1252
    // case, the euro sign and the dagger exist in that code page and the snowman does not, so one
    // unsuitable character is enough.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"lint", db, "--target", "epsxe"},
         "kivdb: unknown target epsxe (duckstation, libretro or pcsx) (see kivdb lint --help)\n"},
        {{"lint"}, "kivdb: missing DB (see kivdb lint --help)\n"},
        {{"lint", (dir / "missing.inf").string()},
         "kivdb: cannot open " + (dir / "missing.inf").string() + ": the file is missing or empty\n"},
        {{"search", db}, "kivdb: missing TEXT (see kivdb search --help)\n"},
        {{"search", db, ""}, "kivdb: TEXT is empty (see kivdb search --help)\n"},
        {{"search", db, "800G", "--codes"},
         "kivdb: TEXT must be hex digits (spaces are ignored) (see kivdb search --help)\n"},
        {{"search", db, "\xE2\x82\xAC\xE2\x80\xA0\xE2\x98\x83"},
         "kivdb: TEXT holds a character that a Windows-1252 database cannot hold\n"},
        {{"search", (dir / "missing.inf").string(), "x"},
         "kivdb: cannot open " + (dir / "missing.inf").string() + ": the file is missing or empty\n"},
    };
    for (const auto& [words, err] : cases) {
        const test::KivdbOutcome result = run(words);
        EXPECT_EQ(result.status, 2) << words.back();
        // A refusal must leave the output empty, so that a script reading it never takes an error
        // for a result.
        EXPECT_EQ(result.out, "") << words.back();
        EXPECT_EQ(result.err, err) << words.back();
    }
}

} // namespace
} // namespace kiv::cli
