/*
 * Holds the lint to exact results: small handwritten databases go through lintDatabase, and the
 * findings, flattened to text, must equal the expected lines in wording, line numbers and order.
 * Where examples are not enough, random cheats are compared with a slow search written out in the
 * test, and very long inputs are checked by the number of findings alone. The last test runs
 * lintInParts on the same text cut in different ways and wants identical output, with progress
 * heard on the calling thread. Line numbers count from 1, rows of games and cheats from 0, and
 * starts are byte offsets into the text.
 */
#include "database/lint.h"
#include "interchange/formats/cheat_file.h"

#include "database/database_check.h"
#include "database/lint_private.h"
#include "random_database.h"
#include "support/crlf_text.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

using kiv::test::crlfLines;

namespace kiv {
namespace {

// The findings as the command prints them, one line each.
std::string report(std::string_view text) {
    // Joined in the order the lint gives them, so a comparison with this text also checks the
    // order. A text without findings gives an empty string.
    std::string lines;
    for (const LintFinding& finding : lintDatabase(text).findings) {
        lines.append(lintRuleName(finding.rule)).append("|").append(finding.key).append("|");
        lines.append(finding.listedName).append("|").append(finding.detail).append("\n");
    }
    return lines;
}

// Games of one or two cheats that break no rule: every kind of entry, conditions, jokers and wildcards.
const std::string kClean = crlfLines({"; leading line",
                                      "#Demo Game#SLUS-00001",
                                      "\"Infinite Health",
                                      ".Keep it",
                                      "800A1234 0063",
                                      "\"Max Health",
                                      "D00A2000 0001",
                                      "800A1234 00FF",
                                      "&Levels",
                                      "$01 One",
                                      "$02 Two",
                                      "\"Level",
                                      "800A3000 00??",
                                      "%Levels",
                                      "\"Level Too",
                                      "800A3000 00??",
                                      "$03 Three",
                                      "\xA7N Jump",
                                      "D00A4000 ????",
                                      "800A1234 0001",
                                      "\"Same Low Byte",
                                      "300A1234 0063",
                                      "#Demo Game 2#SLUS-00002",
                                      "\"Infinite Health",
                                      "800A1234 0001",
                                      "#Other#SLES-01300",
                                      "\"Small Write",
                                      "300A1235 0001",
                                      "\"Wide Write",
                                      "800A1234 0000",
                                      "#Other 2#SLES-01301",
                                      "\"Lives",
                                      "80010000 0001",
                                      ".end"});

// The text is full of near misses. 300A1234 0063 agrees with the low byte of 800A1234 0063; the
// 00FF and 0001 written to that address in the same game stand behind a condition; the byte write
// at 0A1235 does not meet the 16-bit write at 0A1234, as only writes with the same address are
// compared; and "Infinite Health" appears twice, but in different games.
TEST(Lint, ACleanDatabaseHasNoFindings) {
    EXPECT_EQ(report(kClean), "");
    const LintReport clean = lintDatabase(kClean);
    EXPECT_EQ(clean.games, 4U);
    EXPECT_EQ(clean.gamesWithFindings(), 0U);
}

// One database and the whole report expected for it; `what` is printed only when the two differ.
struct RuleCase {
    const char* what;
    std::string text;
    std::string findings;
};

class LintRules : public testing::TestWithParam<RuleCase> {};

// Compares the full report, not just the findings of the rule in the case's title, so a case also
// fails when another rule speaks up. A new case must therefore keep its other names, IDs and codes
// free of findings.
TEST_P(LintRules, ReportsWhatTheRuleSees) {
    EXPECT_EQ(report(GetParam().text), GetParam().findings) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    EachRule, LintRules,
    testing::Values(
        RuleCase{"duplicate-game: the same header line again, and a header without its second #",
                 crlfLines({"#Demo#SLUS-00001", "\"A", "80010000 0001", "#Demo#SLUS-00001", "\"B", "80010000 0002",
                            "#Bare#", "\"C", "80010000 0003", "#Bare", "\"D", "80010000 0004"}),
                 "duplicate-game|Demo#SLUS-00001||same key as line 1: this block cannot be opened by its key\n"
                 "duplicate-game|Bare#||same key as line 7: this block cannot be opened by its key\n"},
        RuleCase{"case-twins: keys that differ in letter case only, Windows-1252 letters too",
                 crlfLines({"#Demo#SLUS-00001", "\"A", "80010000 0001", "#DEMO#slus-00001", "\"B", "80010000 0002",
                            "#\xC9t\xE9#SLES-00002", "\"C", "80010000 0003", "#\xE9T\xC9#SLES-00002", "\"D",
                            "80010000 0004", "#demo#SLUS-00001", "\"E", "80010000 0005"}),
                 "case-twins|DEMO#slus-00001||differs only in letter case from Demo#SLUS-00001 (line 1)\n"
                 "case-twins|\xE9T\xC9#SLES-00002||differs only in letter case from \xC9t\xE9#SLES-00002 (line 7)\n"
                 "case-twins|demo#SLUS-00001||differs only in letter case from Demo#SLUS-00001 (line 1)\n"},
        RuleCase{"id-names: one ID, letter case ignored, under other names; a repeated game says nothing new",
                 crlfLines({"#Demo#SLUS-00001", "\"A", "80010000 0001", "#Other#slus-00001", "\"B", "80010000 0002",
                            "#Third#SLUS-00001", "\"C", "80010000 0003", "#Other#slus-00001", "\"D", "80010000 0004",
                            "#No ID#", "\"E", "80010000 0005", "#No ID Either#", "\"F", "80010000 0006"}),
                 "id-names|Other#slus-00001||same ID as Demo#SLUS-00001 (line 1) under another name\n"
                 "id-names|Third#SLUS-00001||same ID as Demo#SLUS-00001 (line 1) under another name\n"
                 "duplicate-game|Other#slus-00001||same key as line 4: this block cannot be opened by its key\n"},
        RuleCase{"id-prefix: an ID with a suffix, either way round, named by the earliest such game",
                 crlfLines({"#Demo#SLUS-01300CE", "\"A", "80010000 0001", "#Demo#slus-01300", "\"B", "80010000 0002",
                            "#Demo Disc 2#SLUS-01300CE2", "\"C", "80010000 0003", "#Other#SLUS-0130", "\"D",
                            "80010000 0004"}),
                 "id-prefix|Demo#slus-01300||the ID of Demo#SLUS-01300CE (line 1) is this ID with a suffix\n"
                 "id-prefix|Demo Disc 2#SLUS-01300CE2||the ID of Demo#SLUS-01300CE (line 1) with a suffix\n"
                 "id-prefix|Other#SLUS-0130||the ID of Demo#SLUS-01300CE (line 1) is this ID with a suffix\n"},
        RuleCase{"empty-game: a bare header, and lines that no description line begins",
                 crlfLines({"#Empty#SLUS-00001", "#Notes#SLUS-00002", ".a comment", "80010000 0001", "  \"Spaced",
                            "#Last#SLUS-00003", ".end"}),
                 "empty-game|Empty#SLUS-00001||no cheats\n"
                 "empty-game|Notes#SLUS-00002||no cheats\n"
                 "empty-game|Last#SLUS-00003||no cheats\n"},
        RuleCase{"duplicate-cheat: listed names, whatever the kind of entry",
                 crlfLines({"#Demo#SLUS-00001", "\"Jump", "80010000 0001", "\xA7N Jump", "D0010000 ????", "\"Run",
                            "80020000 0001", "&Jump", "$01 One", "\"Run ", "80030000 0001"}),
                 "duplicate-cheat|Demo#SLUS-00001|Jump|listed under this name at line 2 already: only that one can "
                 "be opened\n"
                 "duplicate-cheat|Demo#SLUS-00001|Jump|listed under this name at line 2 already: only that one can "
                 "be opened\n"},
        RuleCase{"same-codes: as the check reads codes (capitals, no spaces); wildcards with their values",
                 crlfLines({"#Demo#SLUS-00001", "\"A",           "800A1234 00ff",
                            "80001000 0001",    "\"B",           ".other comment",
                            "800A 1234 00FF",   "80001000 0001", "\"C",
                            "80001000 0001",    "800A1234 00FF", "\"Pick 1",
                            "800A2000 00??",    "$01 One",       "\"Pick 2",
                            "800A2000 00??",    "$02 Two",       "\"Pick 3",
                            "800A2000 00??",    "$01 One",       "&Group",
                            "$01 One",          "&Group 2",      "$01 One"}),
                 "same-codes|Demo#SLUS-00001|B|same code lines as A (line 2)\n"
                 "same-codes|Demo#SLUS-00001|Pick 3|same code lines as Pick 1 (line 12)\n"},
        RuleCase{"conflict: other constants at one address, with no condition in front",
                 crlfLines({"#Demo#SLUS-00001", "\"Lives 1",       "800A1234 0001", "\"Lives 2",     "80001000 0005",
                            "800A1234 0002",    "\"Lives 1 Again", "800A1234 0001", "80002000 0001", "\"Byte",
                            "300A1234 0003",    "\"Only If",       "D00A0000 0001", "800A1234 0009", "\"Chosen",
                            "800A1234 00??",    "$10 Ten",         "\xA7N Held",    "800A1234 0007", "D00A0000 ????"}),
                 "conflict|Demo#SLUS-00001|Lives 2|800A1234 0002 against 800A1234 0001 of Lives 1 (line 2)\n"
                 "conflict|Demo#SLUS-00001|Lives 1 Again|800A1234 0001 against 800A1234 0002 of Lives 2 (line 4)\n"
                 "conflict|Demo#SLUS-00001|Byte|300A1234 0003 against 800A1234 0001 of Lives 1 (line 2)\n"},
        RuleCase{
            "conflict: a cheat that writes two values to one address has no value there; 16-bit writes "
            "compare both bytes",
            crlfLines({"#Demo#SLUS-00001", "\"Toggle", "300A1234 0001", "300A1234 0002", "\"Set", "300A1234 0003",
                       "\"Set Again", "300A1234 0004", "\"High", "800A2000 0101", "\"Other High", "800A2000 0201"}),
            "conflict|Demo#SLUS-00001|Set Again|300A1234 0004 against 300A1234 0003 of Set (line 5)\n"
            "conflict|Demo#SLUS-00001|Other High|800A2000 0201 against 800A2000 0101 of High (line 9)\n"},
        RuleCase{"conflict: the cheats of one menu folder are alternatives; across two folders the detail says so",
                 crlfLines({"#Demo#SLUS-00001", "\"Select Level\\1", "800A1234 0001", "\"Select Level\\2",
                            "800A1234 0002", "\"Options\\Level 3", "800A1234 0003", "\"Level 4", "800A1234 0004",
                            "\"Level 5", "800A1234 0005"}),
                 "conflict|Demo#SLUS-00001|Options\\Level 3|800A1234 0003 against 800A1234 0001 of Select Level\\1 "
                 "(line 2), across the menu folders Select Level and Options\n"
                 "conflict|Demo#SLUS-00001|Level 4|800A1234 0004 against 800A1234 0001 of Select Level\\1 (line 2)\n"
                 "conflict|Demo#SLUS-00001|Level 5|800A1234 0005 against 800A1234 0001 of Select Level\\1 "
                 "(line 2)\n"}));

// The earliest partner of each cheat, found the slow way: every earlier cheat compared at every address
// both write one value to.
TEST(Lint, ConflictsNameTheEarliestPartnerOutsideTheCheatsFolder) {
    // One generator runs through all the rounds, so a failing round cannot be started alone; the
    // text printed with the failure is what reproduces it.
    std::mt19937 random(20);
    // The number of the cheat is added to the end, which keeps names within a round different.
    // "A\B\1" checks that a nested folder is not taken for its parent: its folder is "A\B\", not
    // "A\".
    const char* const names[] = {"A\\1", "A\\2", "B\\1", "B\\2", "C", "D", "A\\B\\1"};
    for (int round = 0; round < 300; ++round) {
        struct Written {
            std::string name;
            std::size_t line;
            // Slots are the address times two, plus one for the high byte of a 16-bit write. A set
            // with two values means the cheat has no single value there.
            std::map<unsigned, std::set<unsigned>> bytes; // slot -> values
        };
        std::vector<Written> cheats;
        std::vector<std::string> lines{"#Demo#SLUS-00001"};
        const auto text = [&] {
            std::string joined;
            for (const std::string& line : lines) {
                joined.append(line).append("\r\n");
            }
            return joined;
        };
        const int count = 2 + static_cast<int>(random() % 7);
        for (int c = 0; c < count; ++c) {
            // The title is not in `lines` yet, so size() + 1 is the line it is about to get: 2 for
            // the first cheat, after the header.
            Written cheat{names[random() % std::size(names)] + std::to_string(c), lines.size() + 1, {}};
            lines.push_back("\"" + cheat.name);
            // The bound is drawn again at each test. The first pass always runs and a fourth never
            // can, so a cheat gets one to three codes.
            for (int w = 0; w < 1 + static_cast<int>(random() % 3); ++w) {
                const unsigned address = random() % 3, value = random() % 3;
                const bool wide = random() % 2 == 0;
                // Eight digits, a space, four digits and the closing zero fill the 14 characters
                // exactly, as in "800A0001 0202". A longer format needs a larger buffer, or
                // snprintf would cut the code short.
                char code[14];
                // Multiplying by 0x101 repeats the byte in both halves, so 2 becomes 0202 and a
                // wide write puts the same value in both of its slots.
                std::snprintf(code, sizeof code, "%s0A000%u %04X", wide ? "80" : "30", address, value * 0x101);
                lines.push_back(code);
                cheat.bytes[address * 2].insert(value);
                if (wide) {
                    cheat.bytes[address * 2 + 1].insert(value);
                }
            }
            cheats.push_back(cheat);
        }
        // Keeps the last backslash in the folder. Without a backslash rfind gives npos, adding 1
        // wraps it to 0, and the folder is empty.
        const auto folder = [](const std::string& name) { return name.substr(0, name.rfind('\\') + 1); };
        std::vector<std::size_t> expected(cheats.size(), 0);
        for (std::size_t e = 0; e < cheats.size(); ++e) {
            // Ends as soon as a partner is set, so the earliest one stays.
            for (std::size_t o = 0; o < e && expected[e] == 0; ++o) {
                // Two cheats outside any folder both have an empty folder name, yet they are not
                // alternatives and must be compared; hence the test for empty.
                const bool sameFolder =
                    !folder(cheats[e].name).empty() && folder(cheats[e].name) == folder(cheats[o].name);
                for (const auto& [slot, values] : cheats[e].bytes) {
                    const auto other = cheats[o].bytes.find(slot);
                    // Both cheats need exactly one value in the slot, and the values must differ.
                    // A cheat that writes 0 and 1 there is no partner for one that writes 2.
                    if (!sameFolder && values.size() == 1 && other != cheats[o].bytes.end() &&
                        other->second.size() == 1 && *other->second.begin() != *values.begin()) {
                        expected[e] = cheats[o].line;
                    }
                }
            }
        }
        std::vector<std::size_t> found(cheats.size(), 0);
        for (const LintFinding& finding : lintDatabase(text()).findings) {
            if (finding.rule == LintRule::ConflictingCodes) {
                // cheatRow counts within the game, and as there is only one game it is also the
                // index into `cheats`. The partner's line is the finding's first; at() throws if a
                // conflict comes without one.
                found[finding.cheatRow] = finding.lines.at(0);
            }
        }
        ASSERT_EQ(found, expected) << text();
    }
}

TEST(Lint, ADetailWithoutItsLineNumbersReadsTheSameWhereverTheLinesStand) {
    EXPECT_EQ(detailWithoutLines("same code lines as Finish line 40 (line 40)", {40}),
              "same code lines as Finish line 40 (line)");
    EXPECT_EQ(detailWithoutLines("same code lines as Finish line 40 (line 41)", {41}),
              "same code lines as Finish line 40 (line)");
    EXPECT_EQ(detailWithoutLines("line 12: 1F001000 0001: opcode 1F is not run by PCSX-Redux", {12}),
              "line: 1F001000 0001: opcode 1F is not run by PCSX-Redux");
    EXPECT_EQ(detailWithoutLines("same key as line 123: this block cannot be opened by its key", {123}),
              "same key as line: this block cannot be opened by its key");
    EXPECT_EQ(detailWithoutLines("no cheats", {}), "no cheats");
}

TEST(Lint, WithATargetCodeTypesItsEmulatorsDoNotRunAreFindings) {
    const std::string text =
        crlfLines({"#Demo#SLUS-00001", "1F000000 0001", "\"Scratchpad", "1F001000 0001", "80001000 0001", "\"Copy",
                   "C2001000 0004", "80002000 0000", "\"Separator", "00000000 FFFF"});
    // Leaves out the key, as the text has one game only.
    const auto withTarget = [&](CheatTarget target) {
        std::string lines;
        for (const LintFinding& finding : lintDatabase(text, {target, {}}).findings) {
            lines.append(lintRuleName(finding.rule)).append("|").append(finding.listedName).append("|");
            lines.append(finding.detail).append("\n");
        }
        return lines;
    };
    EXPECT_EQ(report(text), "");
    EXPECT_EQ(withTarget(cheatFileWriter(CheatFormat::DuckStation).target), "");
    EXPECT_EQ(withTarget(cheatFileWriter(CheatFormat::Pcsx).target),
              "unsupported-code|Scratchpad|line 4: 1F001000 0001: opcode 1F is not run by PCSX-Redux\n"
              "unsupported-code|Separator|line 10: 00000000 FFFF: opcode 00 is not run by PCSX-ReARMed, PCSX-Redux\n");
    EXPECT_EQ(withTarget(cheatFileWriter(CheatFormat::Libretro).target),
              "unsupported-code|Scratchpad|line 4: 1F001000 0001: opcode 1F is not run by Beetle PSX\n"
              "unsupported-code|Separator|line 10: 00000000 FFFF: opcode 00 is not run by Beetle PSX, "
              "PCSX-ReARMed\n");
}

TEST(Lint, FindingsComeByGameThenByRuleThenByCheat) {
    const std::string text =
        crlfLines({"#Demo#SLUS-00001", "\"A", "800A0000 0001", "#Demo#SLUS-00001", "\"B", "800A0000 0001", "\"B",
                   "800A0000 0002", "\"C", "800A0000 0001", "#demo#SLUS-00001", "#Demo 2#SLUS-00001CE"});
    EXPECT_EQ(report(text),
              "duplicate-game|Demo#SLUS-00001||same key as line 1: this block cannot be opened by its key\n"
              "duplicate-cheat|Demo#SLUS-00001|B|listed under this name at line 5 already: only that one can be "
              "opened\n"
              "same-codes|Demo#SLUS-00001|C|same code lines as B (line 5)\n"
              "conflict|Demo#SLUS-00001|B|800A0000 0002 against 800A0000 0001 of B (line 5)\n"
              "conflict|Demo#SLUS-00001|C|800A0000 0001 against 800A0000 0002 of B (line 7)\n"
              "case-twins|demo#SLUS-00001||differs only in letter case from Demo#SLUS-00001 (line 1)\n"
              "empty-game|demo#SLUS-00001||no cheats\n"
              "id-prefix|Demo 2#SLUS-00001CE||the ID of Demo#SLUS-00001 (line 1) with a suffix\n"
              "empty-game|Demo 2#SLUS-00001CE||no cheats\n");
}

TEST(Lint, FindingsSayWhereTheGameAndTheCheatStand) {
    // Two cheats named "A" and a repeated header without cheats give three findings: the duplicate
    // cheat in the first game, then the duplicate game and the empty game in the second.
    const std::string text = crlfLines(
        {"; leading", "#Demo#SLUS-00001", "\"A", "80010000 0001", "\"A", "80020000 0002", "#Demo#SLUS-00001", ".end"});
    const LintReport report = lintDatabase(text);
    ASSERT_EQ(report.findings.size(), 3U);
    const LintFinding& cheat = report.findings[0];
    EXPECT_EQ(cheat.rule, LintRule::DuplicateCheat);
    EXPECT_EQ(cheat.gameRow, 0U);
    EXPECT_EQ(cheat.gameStart, text.find("#Demo"));
    EXPECT_EQ(cheat.cheatRow, 1U);
    // Searching for the title together with its code finds the second "A"; the title alone would
    // give the first.
    EXPECT_EQ(cheat.cheatStart, text.find("\"A\r\n80020000 0002"));
    const LintFinding& game = report.findings[2];
    EXPECT_EQ(game.rule, LintRule::EmptyGame);
    EXPECT_EQ(game.gameRow, 1U);
    EXPECT_EQ(game.gameStart, text.rfind("#Demo"));
    // A finding about the game as a whole has no cheat, which npos marks; row 0 would mean its
    // first cheat.
    EXPECT_EQ(game.cheatRow, std::string_view::npos);
    // Counts games, not findings: the second game has two findings and counts once.
    EXPECT_EQ(report.gamesWithFindings(), 2U);
}

// One message for each game, counted from 1; the line before the first header gets none.
TEST(Lint, ProgressCountsTheGames) {
    std::vector<std::string> heard;
    lintDatabase(kClean, {}, [&](const std::string& text) { heard.push_back(text); });
    EXPECT_EQ(heard,
              (std::vector<std::string>{"Checking game 1", "Checking game 2", "Checking game 3", "Checking game 4"}));
}

// The two checks report separately: the name with a slash is invalid for the cheat check and no
// finding of the lint. The order of the messages shows that the cheat check runs first.
TEST(Lint, CheckDatabaseRunsTheCheatCheckAndTheLintWithProgress) {
    const std::string text = crlfLines({"#Demo#SLUS-00001", "\"Bad/Name", "80010000 0001", "#Demo#SLUS-00001"});
    std::vector<std::string> heard;
    const DatabaseCheck check = checkDatabase(text, {}, [&](const std::string& said) { heard.push_back(said); });
    EXPECT_EQ(heard, (std::vector<std::string>{"Checking cheats", "Checking game 1", "Checking game 2"}));
    ASSERT_EQ(check.cheats.invalid.size(), 1U);
    EXPECT_EQ(check.cheats.invalid[0].listedName, "Bad/Name");
    EXPECT_EQ(check.lint.findings.size(), 2U); // the repeated game, which has no cheats either
}

// Shapes that pairwise comparisons would take quadratic time on: every finding names one earlier game
// or cheat, whatever the number of partners.
TEST(Lint, HostileShapesGiveOneFindingPerGameOrCheat) {
    std::string oneId, nestedIds, hugeBlock = "#Huge#SLUS-00001\r\n";
    // Builds three texts of 3000 entries each: games sharing one ID, games whose IDs begin one
    // another, and one game whose cheats share a name and alternate between two values at one
    // address.
    for (int i = 0; i < 3000; ++i) {
        oneId += "#Game " + std::to_string(i) + "#SLUS-00001\r\n\"A\r\n80010000 0001\r\n";
        nestedIds += "#Game#SLUS-" + std::to_string(i) + "\r\n\"A\r\n80010000 0001\r\n";
        hugeBlock += "\"Same Name\r\n80010000 " + std::string(i % 2 == 0 ? "0001" : "0002") + "\r\n";
    }
    // Lints the whole text again on each call and counts one rule, so the other findings that
    // these texts cause do not matter.
    const auto count = [](std::string_view text, LintRule rule) {
        const LintReport report = lintDatabase(text);
        return std::count_if(report.findings.begin(), report.findings.end(),
                             [&](const LintFinding& finding) { return finding.rule == rule; });
    };
    // Each game but the first names the first one.
    EXPECT_EQ(count(oneId, LintRule::IdNames), 2999);
    // "SLUS-1" begins "SLUS-10" to "SLUS-19", "SLUS-100" to "SLUS-199" and "SLUS-1000" to "SLUS-1999".
    EXPECT_EQ(count(nestedIds, LintRule::IdPrefix), 2999 - 9);
    // All but the first cheat repeat its name. Each of the two values has one cheat that comes
    // first, which leaves 3000 - 2 = 2998 with the same codes. From the second cheat on there is
    // an earlier one with the other value, so 2999 conflict.
    EXPECT_EQ(count(hugeBlock, LintRule::DuplicateCheat), 2999);
    EXPECT_EQ(count(hugeBlock, LintRule::SameCodes), 2998);
    EXPECT_EQ(count(hugeBlock, LintRule::ConflictingCodes), 2999);
    // Two headers made only of "#", the second one sign shorter. However long such a line is, the
    // pair must still give a single prefix finding.
    const std::string hashes =
        "#" + std::string(100000, '#') + "\r\n\"A\r\n80010000 0001\r\n#" + std::string(99999, '#') + "\r\n";
    EXPECT_EQ(count(hashes, LintRule::IdPrefix), 1);
}

// Every field of every finding, and the progress heard, for the lint cut as `split` says.
std::string everything(std::string_view text, const LintOptions& options, const lint::Split& split) {
    // Findings and progress go into the same string as they arrive, so a comparison also shows
    // whether a message has moved to another place among the findings.
    std::string lines;
    const std::thread::id caller = std::this_thread::get_id();
    const LintTotals totals = lint::lintInParts(
        text, options,
        [&](const LintFinding& f) {
            lines.append(lintRuleName(f.rule)).append("|").append(f.key).append("|").append(f.listedName);
            lines.append("|").append(f.detail).append("|").append(std::to_string(f.gameRow)).append(",");
            lines.append(std::to_string(f.gameStart)).append(",").append(std::to_string(f.cheatRow)).append(",");
            lines.append(std::to_string(f.cheatStart)).append("\n");
        },
        [&](const std::string& said) {
            // Work may be done on other threads, but a caller must be able to use what it is told
            // without locking, so progress is expected on the thread that called.
            EXPECT_EQ(std::this_thread::get_id(), caller) << "progress off the calling thread";
            lines.append(said).append("\n");
        },
        split);
    // The totals come from the return value and not from the findings heard, so they are compared
    // as well.
    return lines + std::to_string(totals.games) + " " + std::to_string(totals.findings) + " " +
           std::to_string(totals.gamesWithFindings) + "\n";
}

TEST(Lint, TheSameFindingsInTheSameOrderHoweverTheWorkIsCut) {
    // Databases of the hard cases joined into texts of some hundred games, so that header searches in
    // parts and ranges of a few games cut them everywhere.
    std::mt19937 random(17);
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        std::string text;
        for (int piece = 0; piece < 30; ++piece) {
            // Steps of 100 keep the 30 pieces of one seed apart from those of the next: seed 0
            // uses 0 to 29, seed 1 uses 100 to 129.
            std::string database = test::randomDatabase(seed * 100 + static_cast<std::uint32_t>(piece));
            // Without a line end, the first line of the next database would be joined to the last
            // line of this one.
            if (!database.ends_with("\r\n")) {
                database += "\r\n";
            }
            text += database;
        }
        // Without options, with a target, and with a DAT that knows one ID.
        std::vector<LintOptions> optionSets(3);
        optionSets[1].target = cheatFileWriter(CheatFormat::Pcsx).target;
        optionSets[2].discNames = [](std::string_view id) -> std::optional<std::vector<std::string>> {
            return id == "SLUS-00000" ? std::optional(std::vector<std::string>{"Doom"}) : std::nullopt;
        };
        for (std::size_t o = 0; o < optionSets.size(); ++o) {
            // The reference run is uncut: one part, a range longer than the whole text, and one
            // worker.
            const std::string alone = everything(text, optionSets[o], {1, text.size() + 1, 1});
            // One is added to each draw so that no value is zero. Ranges of at most 300 are far
            // shorter than the text, which forces many cuts, and the drawn values are printed on
            // failure so the same split can be tried again.
            const lint::Split split{1 + random() % 5, 1 + random() % 300, 1 + random() % 4};
            ASSERT_EQ(everything(text, optionSets[o], split), alone)
                << "seed " << seed << ", options " << o << ", " << split.parts << " parts, ranges of "
                << split.rangeText << ", " << split.workers << " workers";
        }
    }
}

} // namespace
} // namespace kiv
