/*
 * Checks which code lines the emulators behind a file format run, and the warnings for what they
 * treat differently. A target stands for one or more engines and runs a line only when all of them
 * do: runsOn gives the verdict, and enginesNotRunning names the engines that spoil it.
 * codeWarnings looks at a whole cheat, at its opcodes as well as at conditions in a row, lines
 * that need a second line, and length. The detail texts are compared word for word.
 */
#include "cheats/code_support.h"

#include "interchange/formats/cheat_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiv {
namespace {

// Takes the target from the file writer, so the tests see the engines that writer is set up for.
// The reference points into the writer, which has to outlive it.
const CheatTarget& target(CheatFormat format) {
    return cheatFileWriter(format).target;
}

// The expected verdict for each target. False says that at least one engine of the target does not
// run the line, not that none does.
struct SupportCase {
    const char* line;
    bool duckstation;
    bool libretro;
    bool pcsx;
};

TEST(CodeSupport, EachTargetRunsWhatAllItsEmulatorsRun) {
    const SupportCase cases[] = {
        {"80012345 FFFF", true, true, true}, // the database's own types run everywhere
        {"300CD875 0001", true, true, true},
        {"11012345 0001", true, true, true},
        {"50000602 0000", true, true, true},
        {"d30C1C7A 0001", true, true, true}, // letter case of the line
        {"E3012345 00FF", true, true, true},
        {"C2012345 0004", true, true, true},   // memory copy
        {"1F012345 0001", true, false, false}, // scratchpad: ReARMed runs it, Redux and Beetle do not
        {"D4000000 0001", true, false, false}, // universal joker: the same
        {"00000000 FFFF", true, false, false},
        {"90012345 0000", true, false, false},
        {"A8012345 0000", true, false, false},
        {"F6012345 0000", true, false, false},
        {"C0012345 0000", true, false, false},
        {"D7012345 0000", true, false, false},
        {"40012345 0000", false, false, false}, // no emulator runs it
        {"F7012345 0000", false, false, false},
        {"??012345 0000", false, false, false},
        {"8", false, false, false},
    };
    for (const SupportCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(runsOn(c.line, target(CheatFormat::DuckStation)), c.duckstation);
        EXPECT_EQ(runsOn(c.line, target(CheatFormat::Libretro)), c.libretro);
        EXPECT_EQ(runsOn(c.line, target(CheatFormat::Pcsx)), c.pcsx);
    }
    // PCSX-ReARMed belongs to both targets and runs 1F, so only the other engine of each is named.
    EXPECT_EQ(enginesNotRunning("1F012345 0001", target(CheatFormat::Pcsx)), std::vector<Engine>{Engine::Redux});
    EXPECT_EQ(enginesNotRunning("1F012345 0001", target(CheatFormat::Libretro)), std::vector<Engine>{Engine::Beetle});
}

// Lets a test write its lines as a braced list; the views point at string literals, which stay
// alive.
std::vector<CodeWarning> warningsOf(std::vector<std::string_view> lines, CheatTarget target) {
    return codeWarnings(lines, target);
}

TEST(CodeSupport, WarnsOncePerUnsupportedOpcodeWithWhatTheEmulatorsDo) {
    const std::vector<CodeWarning> warnings =
        warningsOf({"80012345 0001", "C0012345 0000", "C0012347 0000", "1F000000 0001"}, target(CheatFormat::Pcsx));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].kind, CodeWarning::Kind::Unsupported);
    EXPECT_EQ(warnings[0].line, 1u);
    EXPECT_EQ(warnings[0].opcode, "C0");
    EXPECT_EQ(warnings[0].detail,
              "opcode C0 on pcsx: PCSX-ReARMed disables the whole cheat; PCSX-Redux ignores the line");
    EXPECT_EQ(warnings[1].line, 3u);
    EXPECT_EQ(warnings[1].detail, "opcode 1F on pcsx: PCSX-Redux ignores the line");
    EXPECT_TRUE(warningsOf({"80012345 0001", "30012345 0001"}, target(CheatFormat::Libretro)).empty());
}

TEST(CodeSupport, WarnsAboutTheFirstChainOfConditions) {
    const std::vector<CodeWarning> warnings =
        warningsOf({"D0012345 0001", "E0012347 0002", "80012349 0003", "D1000000 0000", "D2000000 0000"},
                   target(CheatFormat::Libretro));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, CodeWarning::Kind::Differs);
    EXPECT_EQ(warnings[0].line, 0u);
    EXPECT_EQ(warnings[0].detail, "two conditions in a row: Beetle PSX ties all the conditions to the next write; "
                                  "PCSX skips only the one line after a failed condition");
    // A write between the conditions breaks the chain, and a condition at the end with nothing
    // after it starts none.
    EXPECT_TRUE(warningsOf({"D0012345 0001", "80012349 0003", "D0012345 0001"}, target(CheatFormat::Pcsx)).empty());
}

TEST(CodeSupport, WarnsAboutSecondLinesTheEmulatorsDoNotTake) {
    // A serial repeater takes 30 or 80 after it everywhere, and 90 on DuckStation only.
    EXPECT_TRUE(warningsOf({"50000602 0002", "80012345 0001"}, target(CheatFormat::Pcsx)).empty());
    EXPECT_TRUE(warningsOf({"50000602 0002", "90012345 0001"}, target(CheatFormat::DuckStation)).empty());
    const std::vector<CodeWarning> slide = warningsOf({"50000602 0002", "D0012345 0001"}, target(CheatFormat::Pcsx));
    ASSERT_EQ(slide.size(), 1u);
    EXPECT_EQ(slide[0].detail, "opcode 50 followed by D0: not taken by PCSX-ReARMed; PCSX-Redux");
    // Beetle copies memory only with an 80 line after the C2 line.
    const std::vector<CodeWarning> copy = warningsOf({"C2012345 0004", "30012345 0000"}, target(CheatFormat::Libretro));
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0].detail, "opcode C2 followed by 30: not taken by Beetle PSX");
    EXPECT_TRUE(warningsOf({"C2012345 0004", "30012345 0000"}, target(CheatFormat::Pcsx)).empty());
    const std::vector<CodeWarning> alone =
        warningsOf({"80012345 0001", "50000602 0002"}, target(CheatFormat::DuckStation));
    ASSERT_EQ(alone.size(), 1u);
    // The warning is on the repeater itself, the last line, which has nothing after it.
    EXPECT_EQ(alone[0].line, 1u);
    EXPECT_EQ(alone[0].detail, "opcode 50 needs a second line");
}

TEST(CodeSupport, WarnsAboutWhatTheLibretroCoresCutOrDrop) {
    // PCSX-ReARMed, given the cheat by RetroArch, drops lines below address 10000000; a cheat of them
    // alone is not added, which leaves every cheat enabled after it off.
    const std::vector<CodeWarning> dropped = warningsOf({"00000000 FFFF"}, target(CheatFormat::Libretro));
    // One warning is for the opcode, the other for the cheat as a whole, which has no line left to
    // add.
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].detail,
              "opcode 00 on libretro: Beetle PSX does not run the line; PCSX-ReARMed drops the line");
    EXPECT_EQ(dropped[1].kind, CodeWarning::Kind::Differs);
    // The 80 line is kept, so the cheat is added and the warning about opcode 00 stands alone.
    EXPECT_EQ(warningsOf({"00000000 FFFF", "80012345 0001"}, target(CheatFormat::Libretro)).size(), 1u);
    // Beetle PSX keeps 64 hex numbers of a cheat: 32 lines.
    const std::vector<std::string_view> longest(32, "80012345 0001");
    EXPECT_TRUE(warningsOf(longest, target(CheatFormat::Libretro)).empty());
    std::vector<std::string_view> longer = longest;
    longer.push_back("30012345 0001");
    const std::vector<CodeWarning> cut = warningsOf(longer, target(CheatFormat::Libretro));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].kind, CodeWarning::Kind::Cut);
    // The first line past the limit: 32 lines of two numbers fill the 64, at indexes 0 to 31.
    EXPECT_EQ(cut[0].line, 32u);
    EXPECT_TRUE(warningsOf(longer, target(CheatFormat::Pcsx)).empty());
}

} // namespace
} // namespace kiv
