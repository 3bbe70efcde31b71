/*
 * Checks the export of one game block to the cheat files of DuckStation, Libretro and PCSX.
 * exportGame returns an optional file and a list of events that tell what the format couldn't
 * carry. Table rows give the block, the expected bytes and the expected notes, and expectExport
 * compares both, so a loss without its note fails as well. Separate tests cover file names, long
 * cheats and the limit on shared groups.
 */
#include "interchange/formats/cheat_export.h"
#include "support/cheat_file_fixture.h"
#include "support/crlf_text.h"

#include <gtest/gtest.h>

using kiv::test::crlfLines;

namespace kiv {
namespace {

using test::lfLines;

struct ExportCase {
    const char* what;
    std::string block;
    std::string file;  // empty: no file
    std::string notes; // "cheat: kind" lines
};

// GoogleTest finds this overload by argument lookup and prints the short title for a failed row
// instead of a dump of the struct.
void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.what;
}

std::string notesOf(const GameExport& exported) {
    // Wraps the events as the content of a cheat file without games, so that the shared helper can
    // turn them into text.
    return test::notesOf(CheatFileContent{{}, exported.events});
}

void expectExport(const ExportCase& c, CheatFormat target) {
    const GameExport exported = exportGame(c.block, target);
    // A missing file compares as an empty string, which lets a row expect "no file" by leaving the
    // text empty.
    EXPECT_EQ(exported.file ? exported.file->bytes : std::string(), c.file);
    EXPECT_EQ(notesOf(exported), c.notes);
}

// The header of a block is "#name#ID". In the lines below it, a quotation mark starts a cheat,
// \xA7 a joker, "&" a group and "%" a reference to one. "$" gives a value with its label, "?" a
// range of values, "." a comment and ";" a remark.
const std::string kGame = "#Game#SLUS-00594";

class DuckStationExport : public testing::TestWithParam<ExportCase> {};
// Ranges have edge cases. "?05-05" holds one value, so it is written into the code as 0005.
// "?05-01" runs backwards and gives no value, so the cheat is left out. Where options and a range
// meet, the options stay and the range is dropped with a note.
TEST_P(DuckStationExport, WritesTheFileAndNotes) {
    expectExport(GetParam(), CheatFormat::DuckStation);
}

// These two lines stand in each DuckStation cheat, after its description and before its options or
// range.
const std::string kShape = "Type = Gameshark\nActivation = EndFrame\n";

// Several rows check what keeps a result from being misread. A second cheat "N" becomes "N (2)",
// since the name is the section heading. "%Lev" doesn't match the group "Levels", as the name has
// to be exact, and the cheat is left out rather than written with open digits. A block without an
// ID, or with jokers alone, gives no file. A code type that isn't run is still written, with a
// note.
INSTANTIATE_TEST_SUITE_P(
    Table, DuckStationExport,
    testing::Values(
        ExportCase{"ranges and values as options",
                   crlfLines({kGame, "\"Stage\\Stage Select", "30045678 00??", "?00-1F", "\"Player\\Select Weapon",
                              "8001234A 00??", "8001234C 00??", "$0000 Pistol", "$0101 Rifle"}),
                   "; Game\n\n[Stage\\Stage Select]\n" + kShape +
                       "OptionRange = 0x00:0x1F\n30045678 00??\n\n"
                       "[Player\\Select Weapon]\n" +
                       kShape + "Option = Pistol:0x00\nOption = Rifle:0x01\n8001234A 00??\n8001234C 00??\n",
                   ""},
        ExportCase{"values DuckStation cannot give every line are written as one cheat each",
                   crlfLines({kGame, "\"Player\\Select Weapon", "8001234A 00??", "8001234C 00??", "$0000 Pistol",
                              "$0102 Rifle"}),
                   "; Game\n\n[Player\\Select Weapon\\Pistol]\n" + kShape +
                       "8001234A 0000\n8001234C 0000\n\n"
                       "[Player\\Select Weapon\\Rifle]\n" +
                       kShape + "8001234A 0001\n8001234C 0002\n",
                   "Player\\Select Weapon: wildcards-expanded\n"},
        ExportCase{
            "a group's values take the place of its reference",
            crlfLines({kGame, "&Weapons", "$00 Pistol", "$01 Rifle", "\"Give Weapon", "8001234E 00??", "%Weapons"}),
            "; Game\n\n[Give Weapon]\n" + kShape + "Option = Pistol:0x00\nOption = Rifle:0x01\n8001234E 00??\n", ""},
        ExportCase{
            "a reference to a group that is not there exactly",
            crlfLines({kGame, "&Levels", "$00 One", "\"Level", "8001234E 00??", "%Lev", "\"Lives", "80012345 0009"}),
            "; Game\n\n[Lives]\n" + kShape + "80012345 0009\n", "Level: group-unresolved\n"},
        ExportCase{"repeated names are numbered, jokers are left out",
                   crlfLines({kGame, "\"N", "80000000 0001", "\"M", "80000000 0002", "\"N", "80000000 0003",
                              "\xA7N Joker", "D0000000 ????"}),
                   "; Game\n\n[N]\n" + kShape + "80000000 0001\n\n[M]\n" + kShape + "80000000 0002\n\n[N (2)]\n" +
                       kShape + "80000000 0003\n",
                   "N: renamed\nJoker: joker-not-exported\n"},
        ExportCase{"comments, remarks and the game name in UTF-8",
                   crlfLines({"#Caf\xE9#SLUS-00594", "\"Lives", ".Press L1; then #2", ";found by me", "80012345 0009"}),
                   "; Caf\xC3\xA9\n\n;found by me\n[Lives]\nDescription = Press L1  then  2\n" + kShape +
                       "80012345 0009\n",
                   "Lives: text-changed\n"},
        ExportCase{"a range of one value, a range backwards, options with a range",
                   crlfLines({kGame, "\"One", "300CD875 00??", "?05-05", "\"Backwards", "300CD875 00??", "?05-01",
                              "\"Both", "300CD875 00??", "$01 A", "?00-FF"}),
                   "; Game\n\n[One]\n" + kShape + "300CD875 0005\n\n[Both]\n" + kShape + "Option = A:0x01\n" +
                       "300CD875 00??\n",
                   "One: range-dropped\nBackwards: range-dropped\nBackwards: cheat-not-exported\n"
                   "Both: range-dropped\n"},
        ExportCase{"an option text is trimmed as DuckStation trims it",
                   crlfLines({kGame, "\"Level", "3001234E 000?", "$1  One "}),
                   "; Game\n\n[Level]\n" + kShape + "Option = One:0x1\n3001234E 000?\n", "Level: text-changed\n"},
        ExportCase{"a code type DuckStation does not run", crlfLines({kGame, "\"A", "40012345 0001"}),
                   "; Game\n\n[A]\n" + kShape + "40012345 0001\n", "A: code-unsupported\n"},
        ExportCase{"a game without an ID", crlfLines({"#Game#", "\"A", "80012345 0001"}), "",
                   "(game): game-not-exported\n"},
        ExportCase{"a game without cheats", crlfLines({kGame, "\xA7R Joker", "D0000000 ????"}), "",
                   "(game): game-not-exported\nJoker: joker-not-exported\n"}));

// Libretro files have no options, so a cheat with values becomes one entry for each. For "80012345
// 000?" with "$1 One" and "$2 Two" the digit becomes 1 and 2, the fixed second line is repeated in
// both entries, and the labels are added to the names.
class LibretroExport : public testing::TestWithParam<ExportCase> {};
TEST_P(LibretroExport, WritesTheFileAndNotes) {
    expectExport(GetParam(), CheatFormat::Libretro);
}

// Code lines of one cheat are joined with "+", and the count on the first line must equal the
// number of entries. Quotation marks in a name become apostrophes because the description is
// itself quoted. The ID has no place in the file, so each of these rows starts with the note that
// it isn't carried.
INSTANTIATE_TEST_SUITE_P(
    Table, LibretroExport,
    testing::Values(ExportCase{"the worked example",
                               crlfLines({kGame, "\"Player\\Infinite Lives", ".Keeps lives at 9", "80012345 0009"}),
                               lfLines({"cheats = 1", "", "cheat0_desc = \"Player\\Infinite Lives\"",
                                        "cheat0_code = \"80012345 0009\"", "cheat0_enable = false", ""}),
                               "(game): id-not-carried\nPlayer\\Infinite Lives: comment-lost\n"},
                    ExportCase{"values, quotation marks and remarks",
                               crlfLines({kGame, "\"Say \"Hi\"", ";a remark", "80012345 000?", "80012347 0001",
                                          "$1 One", "$2 Two"}),
                               lfLines({"cheats = 2", "", "cheat0_desc = \"Say 'Hi'\\One\"",
                                        "cheat0_code = \"80012345 0001+80012347 0001\"", "cheat0_enable = false", "",
                                        "cheat1_desc = \"Say 'Hi'\\Two\"",
                                        "cheat1_code = \"80012345 0002+80012347 0001\"", "cheat1_enable = false", ""}),
                               "(game): id-not-carried\nSay \"Hi\": wildcards-expanded\nSay \"Hi\": text-changed\n"
                               "Say \"Hi\": remark-lost\nSay \"Hi\": text-changed\n"},
                    ExportCase{"jokers and code types the cores do not run",
                               crlfLines({kGame, "\xA7N Joker", "D0000000 ????", "\"Scratch", "1F012345 0001"}),
                               lfLines({"cheats = 1", "", "cheat0_desc = \"Scratch\"",
                                        "cheat0_code = \"1F012345 0001\"", "cheat0_enable = false", ""}),
                               "(game): id-not-carried\nJoker: joker-not-exported\nScratch: code-unsupported\n"},
                    // Enabled, such a cheat would leave every cheat enabled after it off in PCSX-ReARMed.
                    ExportCase{
                        "a cheat PCSX-ReARMed takes no line of is written, never enabled",
                        crlfLines({kGame, "\"Separator", "00000000 FFFF", "\"Lives", "80012345 0009"}),
                        lfLines({"cheats = 2", "", "cheat0_desc = \"Separator\"", "cheat0_code = \"00000000 FFFF\"",
                                 "cheat0_enable = false", "", "cheat1_desc = \"Lives\"",
                                 "cheat1_code = \"80012345 0009\"", "cheat1_enable = false", ""}),
                        "(game): id-not-carried\nSeparator: code-unsupported\nSeparator: code-differs\n"}));

TEST(LibretroExport, ACheatLongerThanBeetlePsxRunsIsWrittenWholeAndReported) {
    std::string block = kGame + "\r\n\"All Cards\r\n";
    std::string codes;
    // One line more than the limit: at two hex numbers a line, 64 numbers make 32 lines. Counting
    // from 1000 keeps the last part of the address at four digits, so each line has the same form.
    for (int i = 0; i < 33; ++i) {
        const std::string line = "8001" + std::to_string(1000 + i) + " 0001";
        block += line + "\r\n";
        codes += (codes.empty() ? "" : "+") + line;
    }
    const GameExport exported = exportGame(block, CheatFormat::Libretro);
    ASSERT_TRUE(exported.file);
    // The cheat isn't shortened in the file. The full string of 33 lines must be there, and the
    // cut a core would make is reported as a note only.
    EXPECT_NE(exported.file->bytes.find("cheat0_code = \"" + codes + "\"\n"), std::string::npos);
    EXPECT_EQ(notesOf(exported), "(game): id-not-carried\nAll Cards: code-cut\n");
    EXPECT_EQ(exported.events.back().detail,
              "Beetle PSX runs only the first 32 of its 33 code lines (64 hex numbers a cheat)");
    // The limit belongs to the Libretro target; the same block exported for PCSX carries no such
    // note.
    EXPECT_EQ(notesOf(exportGame(block, CheatFormat::Pcsx)), "(game): name-not-carried\n");
}

class PcsxExport : public testing::TestWithParam<ExportCase> {};
TEST_P(PcsxExport, WritesTheFileAndNotes) {
    expectExport(GetParam(), CheatFormat::Pcsx);
}

// Ten characters over the 250 that the expected heading keeps.
const std::string kLong(260, 'L');

// A name that starts with a star gets a space in front, "[ *Bonus]", so that the star isn't the
// first character of the heading. Like Libretro, this format takes finished codes: the range
// "?1-2" in "3001234E 000?" gives two cheats ending in 0001 and 0002, named after their values.
// The game's name isn't carried, which each row notes first.
INSTANTIATE_TEST_SUITE_P(
    Table, PcsxExport,
    testing::Values(
        ExportCase{"a star in front is guarded, a long name cut",
                   crlfLines({kGame, "\"*Bonus", "80012345 0001", "\"" + kLong, "80012345 0002"}),
                   lfLines({"[ *Bonus]", "80012345 0001", "", "[" + kLong.substr(0, 250) + "]", "80012345 0002", ""}),
                   "(game): name-not-carried\n*Bonus: renamed\n" + kLong + ": renamed\n"},
        ExportCase{"a range of values as one cheat each", crlfLines({kGame, "\"Level", "3001234E 000?", "?1-2"}),
                   lfLines({"[Level\\1]", "3001234E 0001", "", "[Level\\2]", "3001234E 0002", ""}),
                   "(game): name-not-carried\nLevel: wildcards-expanded\n"}));

TEST(CheatExport, NamesFilesAfterTheIdOrTheGameName) {
    const std::string block = crlfLines({"#Tom: \"Racing\"/2?#SLUS-00594", "\"A", "80012345 0001"});
    EXPECT_EQ(exportGame(block, CheatFormat::DuckStation).file->name, "SLUS-00594.cht");
    EXPECT_EQ(exportGame(block, CheatFormat::Pcsx).file->name, "SLUS-00594.cht");
    // Libretro files are named after the game. Characters that file systems refuse become
    // underscores one for one, so the colon, both quotation marks, the slash and the question mark
    // each leave one, and the space stays.
    EXPECT_EQ(exportGame(block, CheatFormat::Libretro).file->name, "Tom_ _Racing__2_.cht");
    // The ID comes from the block and may hold path separators. Replacing them keeps the name a
    // single path component, so the file can't land in another folder; the dots may stay.
    EXPECT_EQ(exportGame(crlfLines({"#Game#../../x", "\"A", "80012345 0001"}), CheatFormat::DuckStation).file->name,
              ".._.._x.cht");
    // The byte E9 in the block is Latin-1 and becomes the two UTF-8 bytes C3 A9 in the file name.
    EXPECT_EQ(exportGame(crlfLines({"#Caf\xE9#SLUS-00594", "\"A", "80012345 0001"}), CheatFormat::Libretro).file->name,
              "Caf\xC3\xA9.cht");
}

// A group is shared by every cheat that refers to it: one of a few hundred values is written through,
// one of tens of thousands would make a small database a huge file, and is left out with a note.
TEST(CheatExport, AHugeGroupIsNotWrittenThroughEveryCheatThatRefersToIt) {
    // Builds one group with the given number of values and three cheats that each refer to it.
    const auto gameWithGroup = [](std::size_t values) {
        std::vector<std::string> lines = {"#Game#SLUS-00594", "&Items"};
        for (std::size_t v = 0; v < values; ++v) {
            // Pads the value to four digits, so 7 becomes "$0007 Item 7". The remainder keeps the
            // number at four digits at most; a fifth would make the unsigned subtraction wrap
            // around.
            lines.push_back("$" + std::string(4 - std::to_string(v % 10000).size(), '0') + std::to_string(v % 10000) +
                            " Item " + std::to_string(v));
        }
        for (int cheat = 0; cheat < 3; ++cheat) {
            lines.push_back("\"Slot " + std::to_string(cheat));
            // Four open digits take the whole four-digit value, and each cheat has an address of
            // its own.
            lines.push_back("8001234" + std::to_string(cheat) + " ????");
            lines.push_back("%Items");
        }
        std::string block;
        for (const std::string& line : lines) {
            block += line + "\r\n";
        }
        return block;
    };
    for (const CheatFormat format : {CheatFormat::DuckStation, CheatFormat::Libretro, CheatFormat::Pcsx}) {
        SCOPED_TRACE(std::string(cheatFormatName(format)));
        const GameExport small = exportGame(gameWithGroup(256), format);
        ASSERT_TRUE(small.file);
        // At the limit of 256 values the file is still written. DuckStation keeps three cheats
        // with options, while the other formats write each value out, 3 * 256 = 768 cheats.
        EXPECT_EQ(small.file->cheats, format == CheatFormat::DuckStation ? 3u : 3u * 256u);
        const GameExport huge = exportGame(gameWithGroup(257), format);
        // One value more drops the group. The three cheats have no other values to fill their open
        // digits, so none is left to write and there is no file.
        EXPECT_FALSE(huge.file);
        EXPECT_EQ(test::detailOf(CheatFileContent{{}, huge.events}, LossKind::OptionDropped),
                  "\"&Items\" holds 257 values, more than 256 are not written");
    }
}

} // namespace
} // namespace kiv
