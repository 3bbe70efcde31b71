/*
 * Checks what the DuckStation reader makes of .cht text: the cheats, written in the database's
 * notation, and the notes on what was changed or lost on the way. A table of small files covers
 * the rules one by one, and the tests after it take up the wording of a refusal, a worked example,
 * the game's name and id, and encodings. Those go through readCheatFile, which gets the file name
 * beside the bytes because the game's id can come from it. The last test calls the number and
 * boolean parsers directly.
 */
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/duckstation_reader.h"
#include "support/cheat_file_fixture.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using test::entriesOf;
using test::lfLines;
using test::notesOf;
using test::ReadCase;

// The suite has no state of its own: a row holds what it covers, the file's text, the entries
// expected and the notes expected, in that order.
class DuckStationCases : public testing::TestWithParam<ReadCase> {};

// The file name is a plain serial, which gives the game its id without a note, so the notes of a
// row come from its text alone.
TEST_P(DuckStationCases, GiveTheCheatsAndNotes) {
    test::expectRead(readCheatFile(CheatFormat::DuckStation, "SLUS-00594.cht", GetParam().file), GetParam());
}

// A header that causes no note by itself, so rows that begin with it can put their expected notes
// down to the lines they add.
const std::string kHeader = "[Car]\nType = Gameshark\nActivation = EndFrame\n";

INSTANTIATE_TEST_SUITE_P(
    Table, DuckStationCases,
    testing::Values(
        ReadCase{"a later body of a name replaces the earlier one in its place",
                 lfLines({"[A]", "80000000 0001", "[B]", "80000002 0002", "[A]", "80000004 0004"}),
                 "\"A\n80000004 0004\n\"B\n80000002 0002\n", "A: cheat-not-imported\n"},
        ReadCase{"a key line is cut at its last comment character",
                 kHeader + lfLines({"Description = Press L1; then R1", "80012345 0001 # the value"}),
                 "\"Car\n.Press L1\n80012345 0001\n", ""},
        ReadCase{"option values in DuckStation's bases",
                 kHeader + lfLines({"300CD875 00??", "Option = X:09", "Option = Y:010", "Option = Z:0x0A",
                                    "Option = W:10", "Option = :0b11", "Option = Big:0x1FF"}),
                 "\"Car\n300CD875 00??\n$08 Y\n$0A Z\n$0A W\n$03 (empty)\n$FF Big\n",
                 "Car: option-dropped\nCar: option-masked\n"},
        ReadCase{"ranges DuckStation refuses leave a joker", kHeader + lfLines({"300CD875 00??", "OptionRange = 10:1"}),
                 "\xA7N Car\n300CD875 00??\n", "Car: range-dropped\nCar: joker-assumed-normal\n"},
        ReadCase{"a range past 65535 is refused too", kHeader + lfLines({"300CD875 00??", "OptionRange = 0:70000"}),
                 "\xA7N Car\n300CD875 00??\n", "Car: range-dropped\nCar: joker-assumed-normal\n"},
        ReadCase{"a range wider than the wildcards is clipped",
                 kHeader + lfLines({"300CD875 000?", "OptionRange = 0:0x1F"}), "\"Car\n300CD875 000?\n?0-F\n",
                 "Car: range-clipped\n"},
        ReadCase{"options over several lines fill each line's low digits",
                 kHeader + lfLines({"8001234A 00??", "8001234C 000?", "Option = Pistol:0x00", "Option = Rifle:0x1A"}),
                 "\"Car\n8001234A 00??\n8001234C 000?\n$000 Pistol\n$1AA Rifle\n", ""},
        ReadCase{"a small range over several lines becomes named values",
                 kHeader + lfLines({"8001234A 000?", "8001234C 000?", "OptionRange = 1:2"}),
                 "\"Car\n8001234A 000?\n8001234C 000?\n$11 1\n$22 2\n", "Car: range-dropped\n"},
        ReadCase{"wildcards that do not stand side by side", kHeader + lfLines({"80010000 00??00??"}), "",
                 "Car: cheat-not-imported\n"},
        ReadCase{"an eight-digit value", kHeader + lfLines({"900AE188 00000000"}), "", "Car: cheat-not-imported\n"},
        ReadCase{"separators and short values are repaired",
                 lfLines({"[A]", "8005777C  0000", "D00D9382-FFF9", "d00d9384 ff"}),
                 "\"A\n8005777C 0000\nD00D9382 FFF9\nD00D9384 00FF\n", "A: code-repaired\n"},
        ReadCase{"free text in a body is passed over, a broken code drops the cheat",
                 lfLines({"[A]", "Hold Select", "80012345 0001", "[B]", "80012345", "[C]"}), "\"A\n80012345 0001\n",
                 "A: line-skipped\nB: cheat-not-imported\nC: cheat-not-imported\n"},
        ReadCase{"settings the database has no place for",
                 lfLines({"[A]", "Author = Someone", "Activation = Manual", "DisallowForAchievements = true",
                          "Colour = red", "80012345 0001", "[B]", "Ignore = t", "80012345 0001", "[C]",
                          "Type = Assembly", "80012345 0001", "[D]", "Ignore = no", "80012345 0002"}),
                 "\"A\n80012345 0001\n\"D\n80012345 0002\n",
                 "A: author-lost\nA: key-dropped\nA: key-dropped\nA: key-dropped\nB: key-dropped\n"
                 "C: cheat-not-imported\n"},
        ReadCase{"legacy groups; headers DuckStation passes over leave their lines to the cheat before",
                 lfLines({"80000000 0000", "#group=Stage", "[One]", "80012345 0001", "[Two", "80012345 0002", "[ ]",
                          "; the end"}),
                 "\"Stage\\One\n80012345 0001\n80012345 0002\n",
                 "(game): line-skipped\n(game): remark-lost\n[Two: cheat-not-imported\n[ ]: cheat-not-imported\n"},
        ReadCase{"names the database cannot hold are changed and numbered",
                 lfLines({"[Starblade \xCE\xB1]", "80012345 0001", "[A/B]", "80012345 0002", "[A-B]", "80012345 0003"}),
                 "\"Starblade _\n80012345 0001\n\"A-B\n80012345 0002\n\"A-B (2)\n80012345 0003\n",
                 "Starblade \xCE\xB1: renamed\nA/B: renamed\nA-B: renamed\n"},
        ReadCase{"an opcode outside the editor's list is imported and reported", lfLines({"[A]", "C0012345 0001"}),
                 "\"A\nC0012345 0001\n", "A: code-unsupported\n"},
        ReadCase{"free text DuckStation runs as an instruction that does nothing keeps its cheat",
                 lfLines({"[A]", "Enable this in the menu", "80012345 0001", "[B]", "D0012345 0001", "Face the boss",
                          "80012347 0002", "[C]", "80012345 0001", "Bad"}),
                 "\"A\n80012345 0001\n\"B\nD0012345 0001\n80012347 0002\n",
                 "A: line-skipped\nB: line-skipped\nB: code-differs\nC: cheat-not-imported\n"},
        ReadCase{"zeros in front of a value, as DuckStation reads it; a wider value is no code",
                 lfLines({"[A]", "80010000 000FF", "3001000A 0000??", "Option = One:1", "[B]", "80010000 100FF"}),
                 "\"A\n80010000 00FF\n3001000A 00??\n$01 One\n",
                 "A: code-repaired\nA: code-repaired\nB: cheat-not-imported\n"},
        ReadCase{"a number that runs into other letters is no number",
                 lfLines({"[A]", "8008DA9A OCOO", "[B]", "8008DA9AO 0C00", "[C]", "80012345 0C00h"}), "",
                 "A: cheat-not-imported\nB: cheat-not-imported\nC: cheat-not-imported\n"},
        ReadCase{"a comment on a line with wildcards, on which DuckStation fails the cheat when it runs it",
                 lfLines({"[A]", "300CD875 00?? ; pick one", "Option = One:1", "[B]", "80012345 0001 # why?"}),
                 "\"A\n300CD875 00??\n$01 One\n\"B\n80012345 0001\n", "A: code-differs\nB: code-differs\n"},
        ReadCase{"an Ignore of a cheat without code lines hides the next cheat when DuckStation runs the file",
                 lfLines({"[A]", "Ignore = true", "[B]", "80012345 0001", "[C]", "Ignore = yes", "Ignore = no", "[D]",
                          "80012345 0002"}),
                 "\"B\n80012345 0001\n\"D\n80012345 0002\n",
                 "A: key-dropped\nB: code-differs\nC: cheat-not-imported\n"}));

// A refused line drops its cheat, and the detail gives the line, the reason and what DuckStation
// itself would do with it. The first two lines would still run there, as 000C and as the
// eight-digit 000100FF; the third fails there as well.
TEST(DuckStationReader, SaysWhatDuckStationRunsInsteadOfALineItCannotTake) {
    const auto detail = [](std::string_view line) {
        return test::detailOf(readCheatFile(CheatFormat::DuckStation, "SLUS-00594.cht", lfLines({"[A]", line})),
                              LossKind::CheatNotImported);
    };
    EXPECT_EQ(detail("8008DA9A OCOO"),
              "line \"8008DA9A OCOO\": the value \"OCOO\" is no hex number (DuckStation runs it as 8008DA9A 000C)");
    EXPECT_EQ(detail("80010000 100FF"),
              "line \"80010000 100FF\": a value of 5 digits (DuckStation runs it as 80010000 000100FF)");
    EXPECT_EQ(detail("Dead"), "line \"Dead\": the address is not eight hex digits (DuckStation fails the cheat too: no "
                              "second number)");
}

// Both cheats pass without a note. Their joker lines have two wildcards, so values are written
// with two hex digits: option 0x01 becomes $01, and the decimal range 0:15 becomes ?00-0F. The
// line E20B64C2 0010 has no wildcard and adds no digits to the range.
TEST(DuckStationReader, TheWorkedExamplesOfTheMapping) {
    const CheatFileContent content = readCheatFile(
        CheatFormat::DuckStation, "SCES-00984.cht",
        lfLines({"[Select Vehicle]", "Type = Gameshark", "Activation = EndFrame", "300CD875 00??",
                 "Option = Vindicator 32000:0x00", "Option = Interceptor:0x01", "", "[Car Color Selector]",
                 "Description = Make sure you're selecting a color that the "
                 "car can actually have.",
                 "Type = Gameshark", "Activation = EndFrame", "E20B64C2 0010", "300B64C2 00??", "OptionRange = 0:15"}));
    EXPECT_EQ(entriesOf(content.games[0]), "\"Select Vehicle\n300CD875 00??\n$00 Vindicator 32000\n$01 Interceptor\n"
                                           "\"Car Color Selector\n.Make sure you're selecting a color that the car "
                                           "can actually have.\nE20B64C2 0010\n300B64C2 00??\n?00-0F\n");
    EXPECT_EQ(notesOf(content), "");
}

// A serial at the start of the file name wins as the id, put in capitals. Failing that, the first
// well-formed serial in the braces of the first line is taken, and failing that, a single word as
// file name serves, so Cancel.cht becomes CANCEL. With no serial in the first line, Metal Gear
// Solid.cht and ../SLUS-00594.cht give no id. The game's name does not depend on the file name and
// stays empty where the first line holds no title.
TEST(DuckStationReader, TakesTheIdFromTheFileNameOrTheFirstLineAndTheNameFromTheFirstLine) {
    const std::string codes = lfLines({"[A]", "80012345 0001"});
    struct NameCase {
        std::string fileName;
        std::string firstLine;
        std::string name;
        std::string id;
        std::string notes;
    };
    // In the third row the # becomes a space after the one already there, hence two spaces before
    // the 1, and the tab at the end goes; the renamed note reports this.
    const NameCase cases[] = {
        {"SLUS-00594_E0562CA25BF7F417.cht",
         "; CHTDB: ; [ Metal Gear Solid (USA, v1.0) (1998) (Konami of America) {SLUS-00594 / SLUS-00776} <mgsa> ]",
         "Metal Gear Solid (USA, v1.0) (1998) (Konami of America)", "SLUS-00594", "(game): hash-dropped\n"},
        {"SLUS-01536CE.cht", "; CHTDB: ; [ No Serial Title ]", "No Serial Title", "SLUS-01536CE", ""},
        {"slus-00001.cht", "; Caf\xC3\xA9 #1\t", "Caf\xE9  1", "SLUS-00001", "(game): renamed\n"},
        {"DEUCEEXE.cht", "# not a name line", "", "DEUCEEXE", "(game): remark-lost\n"},
        {"Metal Gear Solid.cht", "", "", "", ""},
        // A file named after its game: the first serial of its first line.
        {"Cancel.cht", "; CHTDB: ; [ Cool Boarders (Europe) {SCES-00267, SCES-00268} <cb> ]", "Cool Boarders (Europe)",
         "SCES-00267", ""},
        {"Cancel.cht", "; CHTDB: ; [ Medievil {SCES-00311 / SCES-01492} ]", "Medievil", "SCES-00311", ""},
        {"Cancel.cht", "; CHTDB: ; [ Broken {SCES 00267} ]", "Broken", "CANCEL", ""},
        {"Title Only.cht", "; CHTDB: ; [ Title Only {SLES-01234} ]", "Title Only", "SLES-01234", ""},
        {"../SLUS-00594.cht", "", "", "", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        const CheatFileContent content =
            readCheatFile(CheatFormat::DuckStation, c.fileName, c.firstLine + "\n" + codes);
        EXPECT_EQ(content.games[0].name, c.name);
        EXPECT_EQ(content.games[0].id, c.id);
        EXPECT_EQ(notesOf(content), c.notes);
    }
}

// The same text is built as UTF-8 with a byte order mark, with CR LF line ends and as UTF-16, and
// each has to give what the plain UTF-8 gives, without a note.
TEST(DuckStationReader, ReadsEveryEncodingAndLineEndAlike) {
    const std::string plain =
        lfLines({"; Caf\xC3\xA9", "[Caf\xC3\xA9 Racer]", "Description = \xC3\xA9t\xC3\xA9", "80012345 0001"});
    std::string crlf;
    for (const char c : plain) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // FF FE is the byte order mark of little-endian UTF-16, which puts the low byte of each unit
    // first.
    std::string utf16 = "\xFF\xFE";
    // The accented letter is written as the one byte E9 here, not as its two UTF-8 bytes: E9 is
    // also its code point, so that byte followed by a zero is the right UTF-16 unit.
    for (const char c : std::string("; Caf\xE9\n[Caf\xE9 Racer]\nDescription = \xE9t\xE9\n80012345 0001\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const CheatFileContent expected = readCheatFile(CheatFormat::DuckStation, "SLUS-00001.cht", plain);
    // The plain reading is checked against fixed text first; otherwise the loop below would pass
    // if all the readings were wrong in the same way.
    EXPECT_EQ(entriesOf(expected.games[0]), "\"Caf\xE9 Racer\n.\xE9t\xE9\n80012345 0001\n");
    EXPECT_EQ(expected.games[0].name, "Caf\xE9");
    for (const std::string& file : {"\xEF\xBB\xBF" + plain, crlf, utf16}) {
        const CheatFileContent content = readCheatFile(CheatFormat::DuckStation, "SLUS-00001.cht", file);
        EXPECT_EQ(entriesOf(content.games[0]), entriesOf(expected.games[0]));
        EXPECT_EQ(content.games[0].name, expected.games[0].name);
        EXPECT_EQ(notesOf(content), "");
    }
    // Bytes that are not UTF-8 are read as Windows-1252, which DuckStation would not do.
    const CheatFileContent ansi =
        readCheatFile(CheatFormat::DuckStation, "SLUS-00001.cht", "; Caf\xE9\n[A]\n80012345 0001\n");
    // E9 opens a three-byte sequence in UTF-8 and a line end cannot continue it, so this text
    // fails as UTF-8.
    EXPECT_EQ(ansi.games[0].name, "Caf\xE9");
    EXPECT_EQ(notesOf(ansi), "(game): encoding\n");
}

// A leading 0x, 0b or 0 picks the base, and reading stops at the first character that is no digit
// of it: 018 is octal and stops at the 8, which leaves 01, or 1. 08 has no octal digit after its 0
// and gives nothing. 4294967296 is 2 to the 32nd, one more than 32 bits hold. The table's options
// follow the same reading, where 010 becomes $08 and 09 is dropped.
TEST(DuckStationReader, NumbersAndBooleansAsDuckStationReadsThem) {
    EXPECT_EQ(duckStationNumber("0x1f"), 31u);
    EXPECT_EQ(duckStationNumber("0X1F"), std::nullopt); // octal: no octal digit after the "0"
    EXPECT_EQ(duckStationNumber("0b101"), 5u);
    EXPECT_EQ(duckStationNumber("017"), 15u);
    EXPECT_EQ(duckStationNumber("018"), 1u);
    EXPECT_EQ(duckStationNumber("08"), std::nullopt);
    EXPECT_EQ(duckStationNumber("0"), 0u);
    EXPECT_EQ(duckStationNumber("12abc"), 12u);
    EXPECT_EQ(duckStationNumber("4294967296"), std::nullopt);
    EXPECT_EQ(duckStationNumber(""), std::nullopt);
    EXPECT_EQ(duckStationNumber("-1"), std::nullopt);
    // Booleans match from the front in either letter case, so T is enough for true, and an empty
    // text comes out true. Text longer than the word, such as truest, matches nothing.
    EXPECT_EQ(duckStationBool(""), true);
    EXPECT_EQ(duckStationBool("T"), true);
    EXPECT_EQ(duckStationBool("o"), true); // "on" is tried before "off"
    EXPECT_EQ(duckStationBool("Disabled"), false);
    EXPECT_EQ(duckStationBool("truest"), std::nullopt);
}

} // namespace
} // namespace kiv
