/*
 * Checks the readers for PCSX and ePSXe cheat files, which share readCheatFile and differ in the
 * format passed to it. Each table case goes through expectRead, which is given the content and the
 * expected entries and notes. Neither test puts a serial into the file's text: the game's id comes
 * from the file name, through the rules that the last test checks on idOfSerialName.
 */
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/epsxe_reader.h"
#include "interchange/formats/pcsx_reader.h"
#include "support/cheat_file_fixture.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using test::entriesOf;
using test::lfLines;
using test::notesOf;
using test::ReadCase;

class PcsxCases : public testing::TestWithParam<ReadCase> {};

// SLUS_005.94 is the form of a boot file's name and gives the id SLUS-00594. The game's name stays
// empty, as neither the file name nor the text holds one.
TEST_P(PcsxCases, GiveTheCheatsAndNotes) {
    const CheatFileContent content = readCheatFile(CheatFormat::Pcsx, "SLUS_005.94.cht", GetParam().file);
    test::expectRead(content, GetParam());
    EXPECT_EQ(content.games[0].id, "SLUS-00594");
    EXPECT_EQ(content.games[0].name, "");
}

// With its two brackets this name makes a line of 300 characters, long enough for the
// line-too-long note.
const std::string kLongName(298, 'N');

// A star directly after the bracket marks a cheat as enabled and is removed, with a note. In "[
// *Bonus]" a space comes first, so the star belongs to the name. Several comment lines in one file
// show up as a single remark-lost note. A header with no codes below it, like "[A]" before "[B]",
// yields no cheat, and neither does a value of eight digits.
INSTANTIATE_TEST_SUITE_P(
    Table, PcsxCases,
    testing::Values(
        ReadCase{"the writer's shape",
                 lfLines({"[*Infinite Health]", "8005DF0A 0000", "", "[Unlock All Missions]", "50000602 0000",
                          "8003DA7E 0101", ""}),
                 "\"Infinite Health\n8005DF0A 0000\n\"Unlock All Missions\n50000602 0000\n8003DA7E 0101\n",
                 "Infinite Health: enable-dropped\n"},
        ReadCase{"a space before the star keeps it in the name; other spaces at the ends are trimmed and noted",
                 lfLines({"[ *Bonus]", "80000000 0001", "[ Lives ]", "80000000 0002"}),
                 "\"*Bonus\n80000000 0001\n\"Lives\n80000000 0002\n", " Lives : renamed\n"},
        ReadCase{"comment lines, lines before the first cheat, a cheat without codes",
                 lfLines({"80000000 0001", "# one", "; two", "// three", "\"four", "[A]", "[B]", "80000000 0002"}),
                 "\"B\n80000000 0002\n", "(game): line-skipped\n(game): remark-lost\nA: cheat-not-imported\n"},
        ReadCase{"a line PCSX would cut into pieces is read whole", lfLines({"[" + kLongName + "]", "80000000 0001"}),
                 "\"" + kLongName + "\n80000000 0001\n", "(game): line-too-long\n"},
        ReadCase{"a byte order mark, CR LF lines and bytes of the code page",
                 "\xEF\xBB\xBF[Caf\xE9]\r\n80000000 0001\r\n", "\"Caf\xE9\n80000000 0001\n", "(game): encoding\n"},
        ReadCase{"an eight-digit value drops the cheat", lfLines({"[A]", "80000000 00000001"}), "",
                 "A: cheat-not-imported\n"}));

class EpsxeCases : public testing::TestWithParam<ReadCase> {};

TEST_P(EpsxeCases, GiveTheCheatsAndNotes) {
    const CheatFileContent content = readCheatFile(CheatFormat::Epsxe, "SLUS_001.46.txt", GetParam().file);
    test::expectRead(content, GetParam());
    EXPECT_EQ(content.games[0].id, "SLUS-00146");
}

// A line starting with "#" opens a cheat, so the readme's "Start of file" and "End of file" are
// taken for cheats without codes and dropped with a note. The backslash between levels stays in
// the name, and hex digits are raised to capitals. 000FF can lose a zero without changing its
// value and becomes 00FF, but 0A0O holds a letter O and cannot be repaired.
INSTANTIATE_TEST_SUITE_P(
    Table, EpsxeCases,
    testing::Values(ReadCase{"the readme's example",
                             lfLines({"#Start of file", "#Infinite Turns", "80089A90 0A00", "#End of file"}),
                             "\"Infinite Turns\n80089A90 0A00\n",
                             "Start of file: cheat-not-imported\nEnd of file: cheat-not-imported\n"},
                    ReadCase{"levels, a trailing space, lower-case hex and CR LF",
                             "#Pole position\r\n801D5944 0001\r\n;801D5D54 0500\r\n"
                             "#Simulation Disc\\Any Car Can Play Any Circuit \r\nD00148E0 000C\r\n800A9bE2 FFFF\r\n",
                             "\"Pole position\n801D5944 0001\n\"Simulation Disc\\Any Car Can Play Any Circuit\n"
                             "D00148E0 000C\n800A9BE2 FFFF\n",
                             "(game): remark-lost\n"},
                    ReadCase{"wildcards make a joker", lfLines({"#Pad", "D00148E0 ????"}), "\xA7N Pad\nD00148E0 ????\n",
                             "Pad: joker-assumed-normal\n"},
                    ReadCase{"zeros in front of a value go, a number with a letter O in it is no number",
                             lfLines({"#Turns", "80089A90 000FF", "#Lives", "80089A92 0A0O"}),
                             "\"Turns\n80089A90 00FF\n", "Turns: code-repaired\nLives: cheat-not-imported\n"}));

// Accepted are the boot file form with underscore and dot, and the hyphen form in either case.
// Extra letters after the digits, or an underscore without the dot, give no id, so an ordinary
// title is not mistaken for a serial.
TEST(SerialFileNames, GiveTheIdOfADiscSerialOrBootFile) {
    EXPECT_EQ(idOfSerialName("SLUS_005.94"), "SLUS-00594");
    EXPECT_EQ(idOfSerialName("slus-00594"), "SLUS-00594");
    EXPECT_EQ(idOfSerialName("SLUS-00594CE"), std::nullopt);
    EXPECT_EQ(idOfSerialName("Gran Turismo"), std::nullopt);
    EXPECT_EQ(idOfSerialName("SLUS_00594"), std::nullopt);
}

} // namespace
} // namespace kiv
