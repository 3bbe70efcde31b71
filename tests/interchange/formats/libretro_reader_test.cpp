/*
 * Checks how libretro cheat files are read into cheats and notes, and that a cheat read this way
 * can go out again in another format. The table gives each file's text to readCheatFile and
 * compares the entries and notes with the expected ones. A further test passes the cheats read
 * through composeCheat and exportGame to a DuckStation file. The last one pins down the number
 * parsing.
 */
#include "interchange/formats/cheat_export.h"
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/libretro_reader.h"
#include "support/cheat_file_fixture.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using test::entriesOf;
using test::lfLines;
using test::notesOf;
using test::ReadCase;

class LibretroCases : public testing::TestWithParam<ReadCase> {};

// The file name supplies the game's name: the "(GameShark)" at its end is dropped, while the
// region stays. It holds no serial, so the id is empty.
TEST_P(LibretroCases, GiveTheCheatsAndNotes) {
    const CheatFileContent content =
        readCheatFile(CheatFormat::Libretro, "Game (USA) (GameShark).cht", GetParam().file);
    test::expectRead(content, GetParam());
    EXPECT_EQ(content.games[0].name, "Game (USA)");
    EXPECT_EQ(content.games[0].id, "");
}

// Each case gives a title, the file's text, the expected entries and the expected notes. A count
// of 0x2 is read as 2, so cheat2 lies past it and is not imported. 800123450001 can be split into
// 80012345 0001 and is noted as repaired, but a value of three or eight digits drops the cheat. A
// key written against its "=" is used only if no properly spaced one exists, so "Other" wins over
// the "B" before it. Wildcards in a write become a range, such as 000? with ?0-F; in a D0 compare
// they make a joker.
INSTANTIATE_TEST_SUITE_P(
    Table, LibretroCases,
    testing::Values(
        ReadCase{"the libretro database's own form",
                 lfLines({"cheats = 2 ", "", "cheat0_desc = \"Infinite Ammo (On Pickup)\"",
                          "cheat0_code = \"D00C1C7A+ACC2+800C1C7A+2400\"", "cheat0_enable = false ",
                          "cheat1_desc = \"Y h\xC3\xB6her\"", "cheat1_code = \"80012345 0001+80012347 0002\"",
                          "cheat1_enable = true"}),
                 "\"Infinite Ammo (On Pickup)\nD00C1C7A ACC2\n800C1C7A 2400\n\"Y h\xF6her\n80012345 0001\n"
                 "80012347 0002\n",
                 "Y h\xC3\xB6her: enable-dropped\n"},
        ReadCase{"missing cheats are no cheats",
                 lfLines({"cheats = 3", "cheat0_desc = \"A\"", "cheat0_code = \"80000000+0001\"", "cheat2_desc = \"C\"",
                          "cheat2_code = \"80000002+0002\""}),
                 "\"A\n80000000 0001\n\"C\n80000002 0002\n", ""},
        ReadCase{"quoted values keep \"#\", the first of repeated keys wins",
                 lfLines({"cheats = 1", "cheat0_desc = \"Level #2\" # comment", "cheat0_desc = \"Other\"",
                          "cheat0_code = \"80000000 0001\""}),
                 "\"Level #2\n80000000 0001\n", ""},
        ReadCase{
            "wildcards without values are a Normal joker",
            lfLines({"cheats = 1", "cheat0_desc = \"Max Reverse Joker Command\"", "cheat0_code = \"D003C1FA+????\""}),
            "\xA7N Max Reverse Joker Command\nD003C1FA ????\n", "Max Reverse Joker Command: joker-assumed-normal\n"},
        ReadCase{
            "codes that are not eight digits and four",
            lfLines({"cheats = 3", "cheat0_desc = \"A\"", "cheat0_code = \"80012345+123\"", "cheat1_desc = \"B\"",
                     "cheat1_code = \"80012345+12345678\"", "cheat2_desc = \"C\"", "cheat2_code = \"800123450001\""}),
            "\"C\n80012345 0001\n", "A: cheat-not-imported\nB: cheat-not-imported\nC: code-repaired\n"},
        ReadCase{"what RetroArch itself would not pass to the core",
                 lfLines({"cheats = 0x2", "cheat0_desc = \"Memory\"", "cheat0_code = \"80000000 0001\"",
                          "cheat0_handler = \"1\"", "cheat1_code = \"\"", "cheat2_desc = \"Past the count\"",
                          "cheat2_code = \"80000000 0001\""}),
                 "", "Memory: key-dropped\ncheat1: cheat-not-imported\nPast the count: cheat-not-imported\n"},
        ReadCase{"a byte order mark, which RetroArch refuses",
                 "\xEF\xBB\xBF" + lfLines({"cheats = 1", "cheat0_desc = \"A\"", "cheat0_code = \"80000000 0001\""}),
                 "\"A\n80000000 0001\n", "(game): encoding\n"},
        ReadCase{"no cheat count", lfLines({"cheat0_desc = \"A\"", "cheat0_code = \"80000000 0001\""}),
                 "\"A\n80000000 0001\n", "(game): key-dropped\n"},
        ReadCase{"keys written against their \"=\", which RetroArch does not read, are taken and reported",
                 lfLines({"cheats=2", "cheat0_desc= \"A\"", "cheat0_code = \"80000000 0001\"", "cheat1_desc=\"B\"",
                          "cheat1_desc = \"Other\"", "cheat1_code =\"80000002 0002\""}),
                 "\"A\n80000000 0001\n\"Other\n80000002 0002\n",
                 "(game): key-syntax\nA: key-syntax\nOther: key-syntax\n"},
        ReadCase{"keys of another spelling are not read, as RetroArch does not read them",
                 lfLines({"cheats = 2", "cheat0-desc = \"A\"", "cheat0_code = \"80000000 0001\"", "cheat1_desc = \"B\"",
                          "cheat1.code = \"80000002 0002\"", "Cheats = 3"}),
                 "\"cheat0\n80000000 0001\n",
                 "(game): key-syntax\ncheat0: key-syntax\ncheat0: renamed\nB: key-syntax\nB: cheat-not-imported\n"},
        ReadCase{"names with quotation marks inside, without a name, with spaces at the ends",
                 lfLines({"cheats = 3", "cheat0_desc = \"\"Hub\" Menu\"", "cheat0_code = \"80000000 0001\"",
                          "cheat1_desc = \"\"", "cheat1_code = \"80000002 0002\"", "cheat2_desc = \"Name \"",
                          "cheat2_code = \"80000004 0004\""}),
                 "\"\"Hub\" Menu\n80000000 0001\n\"cheat1\n80000002 0002\n\"Name\n80000004 0004\n",
                 "\"Hub\" Menu: key-syntax\ncheat1: renamed\nName : renamed\n"},
        ReadCase{"wildcards in a write are a value to pick, in a compare a joker",
                 lfLines({"cheats = 2", "cheat0_desc = \"Power Guns\"", "cheat0_code = \"800A0F34+000?\"",
                          "cheat1_desc = \"Pad\"", "cheat1_code = \"D003C1FA+????+800C1C7A+2400\""}),
                 "\"Power Guns\n800A0F34 000?\n?0-F\n\xA7N Pad\nD003C1FA ????\n800C1C7A 2400\n",
                 "Power Guns: range-assumed\nPad: joker-assumed-normal\n"}));

TEST(LibretroReader, AValueToPickExportsToDuckStationAsAnOptionRange) {
    const CheatFileContent content =
        readCheatFile(CheatFormat::Libretro, "Game.cht",
                      lfLines({"cheats = 1", "cheat0_desc = \"Power Guns\"", "cheat0_code = \"800A0F34+00??\""}));
    // The cheats come without a game header, so the test writes one itself, with a serial for the
    // export to use.
    std::string block = "#Game#SLUS-00001\r\n";
    for (const Cheat& cheat : content.games[0].cheats) {
        block += composeCheat(cheat);
    }
    const GameExport exported = exportGame(block, CheatFormat::DuckStation);
    // Must stop the test when there is no file, because the next check dereferences it.
    ASSERT_TRUE(exported.file);
    // Searches for the section instead of comparing the whole file, so whatever stands before or
    // after it is left open.
    EXPECT_NE(exported.file->bytes.find("[Power Guns]\nType = Gameshark\nActivation = EndFrame\n"
                                        "OptionRange = 0x00:0xFF\n800A0F34 00??\n"),
              std::string::npos);
    // No events means that nothing of the cheat was lost, the range included.
    EXPECT_TRUE(exported.events.empty());
}

// A prefix selects the base: 0x1F is 16 + 15 = 31, and 017 is octal, 8 + 7 = 15. Reading stops at
// the first character that is no digit, so "19 " is 19, and text without digits gives 0. A number
// too large stops at the 64-bit maximum, and -1 wraps round to that same value.
TEST(LibretroReader, NumbersAsStrtoulReadsThem) {
    EXPECT_EQ(strtoulNumber("19 "), 19u);
    EXPECT_EQ(strtoulNumber(" 0x1F"), 31u);
    EXPECT_EQ(strtoulNumber("017"), 15u);
    EXPECT_EQ(strtoulNumber("0x"), 0u);
    EXPECT_EQ(strtoulNumber("abc"), 0u);
    EXPECT_EQ(strtoulNumber("99999999999999999999999"), UINT64_MAX);
    EXPECT_EQ(strtoulNumber("-1"), UINT64_MAX);
}

} // namespace
} // namespace kiv
