/*
 * Checks the rules for the fields of a cheat and the messages they give. validateCheat takes the
 * fields and the text block of the game, stops at the first rule that fails and returns a message,
 * the field to focus and a trimmed copy of the fields; an empty message means the cheat is valid.
 * The table rows start from a valid plain cheat and change what one rule looks at. The block
 * serves the % references, which must name a group in it.
 */
#include "cheats/cheat_validation.h"
#include "support/crlf_text.h"

#include <gtest/gtest.h>

#include <functional>

using kiv::test::crlfLines;

namespace kiv {
namespace {

// The starting point of the rows and of the later tests. It must pass every rule itself, or a row
// would report a failure other than its own; the first row of the table checks that.
CheatFields validPlain() {
    CheatFields fields;
    fields.gameName = "Demo Game";
    fields.gameId = "SLUS-00000";
    fields.description = "Infinite Health";
    fields.codes = "80012345 FFFF";
    return fields;
}

// Targets for the % references. LevelsExtra makes sure that a name is matched whole, "Health
// &Lives" has an & that does not start its line, and "& Spaced  " is matched by "% Spaced" once
// its trailing spaces are trimmed.
const std::string kBlock = crlfLines({"#Demo Game#SLUS-00000", "&Levels", "$01 One", "&LevelsExtra", "$02 Two",
                                      "\"Health &Lives", "80000000 0000", "& Spaced  "});

struct RuleCase {
    const char* what;
    std::function<void(CheatFields&)> change;
    std::string message; // empty: valid
    // Compared for failures only. None is not a sign of success: a reference to a missing group
    // fails and focuses no field.
    CheatField focus;
};

// Lets GoogleTest print the row's title; it must stay in the namespace of RuleCase to be found.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.what;
}

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, GiveTheFirstFailureAndItsField) {
    const RuleCase& c = GetParam();
    // A fresh copy for each row, so one change does not reach the next.
    CheatFields fields = validPlain();
    c.change(fields);
    const CheatValidation result = validateCheat(fields, kBlock);
    EXPECT_EQ(result.message, c.message);
    if (!c.message.empty()) {
        EXPECT_EQ(result.focus, c.focus);
    }
}

// Messages are compared whole, so the CR LF pairs and the space after "xx is:" count.
const std::string kIdFormat = "The game id is invalid. It should have the format Szxx-0000.\r\n"
                              "Where z is L or C, and xx is: \r\n"
                              "US for NTSC (US and Canada)\r\nES for PAL (Europe)\r\nPS for JAP (Japan)";
const std::string kLength = "The game shark codes should be valid hex codes.\r\n"
                            "The values should be in the format ???????? ????";
const std::string kOpcodeList =
    "Valid opcodes are:\r\n80 - 16-Bit Constant Write\r\n30 - 8-Bit Constant Write\r\n"
    "10 - 16-Bit Increment Once\r\n11 - 16-Bit Decrement Once\r\n"
    "20 - 8-Bit Increment Once\r\n21 - 8-Bit Decrement Once\r\n50 - Serial Repeater\r\n"
    "D0 - 16-Bit If Equal To\r\nD1 - 16-Bit If Not Equal To\r\nD2 - 16-Bit If Less Than\r\n"
    "D3 - 16-Bit If Greater Than\r\nE0 - 8-Bit If Equal To\r\nE1 - 8-Bit If Not Equal To\r\n"
    "E2 - 8-Bit If Less Than\r\nE3 - 8-Bit If Greater Than";
// Starts with the closing quote of the extension; the rows open the quote and write the extension
// itself.
const std::string kMismatch = "' does not match with the number of wild cards in the Game Shark code.";
// Follows the mismatch text for $ values but not for ranges.
const std::string kValueFormat = "\r\nThe value should be in the format $xxxxx description";

auto wildcards(std::string codes, std::string extensions) {
    return [=](CheatFields& f) {
        f.codes = codes;
        f.extensions = extensions;
    };
}

// Some rows show which of two rules comes first. "slus-01234" gets past the region rule and fails
// on the format. The tab in "8001\t2345" is reported before the length, though the line has only
// eight digits. "?-" has no digits at either end, which equals the count of a code without
// wildcards, so it is caught by the later rule that asks for a wildcard, with the focus on the
// codes.
INSTANTIATE_TEST_SUITE_P(
    Cheats, Rules,
    testing::Values(
        RuleCase{"valid plain cheat", [](CheatFields&) {}, "", CheatField::None},
        RuleCase{"name of spaces", [](CheatFields& f) { f.gameName = "   "; },
                 "You should provide the name of the game.", CheatField::GameName},
        RuleCase{"name with a tab", [](CheatFields& f) { f.gameName = "A\tB"; },
                 "Invalid characters in game name.\r\nDo not include # or tabs", CheatField::GameName},
        RuleCase{"name with a line break", [](CheatFields& f) { f.gameName = "A\r\n#B"; },
                 "Invalid characters in game name.\r\nDo not include # or tabs", CheatField::GameName},
        RuleCase{"empty id", [](CheatFields& f) { f.gameId = " "; }, "You should provide the id of the game.",
                 CheatField::GameId},
        RuleCase{"id without region", [](CheatFields& f) { f.gameId = "SLUM-12345"; },
                 "The game id is invalid. It should include US, ES, PM or PS code.", CheatField::GameId},
        RuleCase{"id in lower case", [](CheatFields& f) { f.gameId = "slus-01234"; }, kIdFormat, CheatField::GameId},
        RuleCase{"id too long", [](CheatFields& f) { f.gameId = "SLUS-01536CE"; }, kIdFormat, CheatField::GameId},
        RuleCase{"PM id", [](CheatFields& f) { f.gameId = "SCPM-12345"; }, "", CheatField::None},
        RuleCase{"empty description", [](CheatFields& f) { f.description = ""; },
                 "You should provide a cheat description.", CheatField::Description},
        RuleCase{"slash", [](CheatFields& f) { f.description = "A/B"; },
                 "For path in description use \\ instead of / character.", CheatField::Description},
        RuleCase{"acute accent", [](CheatFields& f) { f.description = "Duke\xB4s"; },
                 "Invalid characters in description.", CheatField::Description},
        RuleCase{"description with a lone line feed", [](CheatFields& f) { f.description = "A\nB"; },
                 "Invalid characters in description.", CheatField::Description},
        RuleCase{"description of a backslash", [](CheatFields& f) { f.description = "\\"; }, "", CheatField::None},
        RuleCase{"comments with a line break", [](CheatFields& f) { f.comments = "a\r\n#Other#SLUS-00001"; },
                 "Invalid characters in comments.", CheatField::Comments},
        RuleCase{"spaces and lower case in codes", wildcards("  8001 2345 ffff  \r\n\r\n", ""), "", CheatField::None},
        RuleCase{"tab in a code, before its length", wildcards("8001\t2345", ""),
                 "The game shark code contains invalid characters.", CheatField::Codes},
        RuleCase{"short code", wildcards("80012345 FFF", ""), kLength, CheatField::Codes},
        // The code is quoted as typed, so that the user finds it in the field.
        RuleCase{"unknown opcode", wildcards("  C001 2345 ffff ", ""),
                 "Invalid game shark opcode in 'C001 2345 ffff'\r\n" + kOpcodeList, CheatField::Codes},
        RuleCase{"wildcard opcode", wildcards("?0012345 FFFF", "?0-F"),
                 "Invalid game shark opcode in '?0012345 FFFF'\r\n" + kOpcodeList, CheatField::Codes},
        RuleCase{"blank codes", wildcards(" \r\n ", ""), "You should provide a game shark code.", CheatField::Codes},
        RuleCase{"range", wildcards("800123?? 00FF", "?00-FF"), "", CheatField::None},
        RuleCase{"value", wildcards("800123?? 00FF", "$0A Ten"), "", CheatField::None},
        RuleCase{"short value", wildcards("800123?? 00FF", "$A Ten"),
                 "The code extension '$A Ten" + kMismatch + kValueFormat, CheatField::Extensions},
        RuleCase{"lower-case value", wildcards("800123?? 00FF", "$0a Ten"),
                 "The code extension '$0a Ten' should have a valid hex code.", CheatField::Extensions},
        RuleCase{"value without description", wildcards("800123?? 00FF", "  $0A  "),
                 "The code extension '$0A' should include a description." + kValueFormat, CheatField::Extensions},
        RuleCase{"range too short", wildcards("800123?? 00FF", "?0-FF"), "The code extension '?0-FF" + kMismatch,
                 CheatField::Extensions},
        RuleCase{"range without dash", wildcards("800123?? 00FF", "?00FF"),
                 "The code extension '?00FF' should include a range.\r\nThe ranges are defined in the format ?xx-xx",
                 CheatField::Extensions},
        RuleCase{"lower-case range", wildcards("800123?? 00FF", "?00-ff"),
                 "The code extension '?00-ff' contains invalid characters.\r\nIt must be a valid range of hex codes.",
                 CheatField::Extensions},
        RuleCase{"wildcards over all lines", wildcards("800123?? 00FF\r\n800123?? 00FF", "?0000-FFFF"), "",
                 CheatField::None},
        RuleCase{"unknown extension form", wildcards("800123?? 00FF", "x0A Ten"),
                 "The code extension 'x0A Ten' should be in one the following formats:\r\n"
                 "$xxxxx description\r\n%description\r\n?xx-xx",
                 CheatField::Extensions},
        RuleCase{"group reference", wildcards("800123?? 00FF", "%Levels"), "", CheatField::None},
        RuleCase{"trimmed group line", wildcards("800123?? 00FF", "% Spaced"), "", CheatField::None},
        RuleCase{"reference to a group that a longer name begins with", wildcards("800123?? 00FF", "%Level"),
                 "The code extension group '%Level' does not exists.", CheatField::None},
        RuleCase{"reference to text inside a description", wildcards("800123?? 00FF", "%Lives"),
                 "The code extension group '%Lives' does not exists.", CheatField::None},
        RuleCase{"reference in other letter case", wildcards("800123?? 00FF", "%levels"),
                 "The code extension group '%levels' does not exists.", CheatField::None},
        RuleCase{"wildcards without extensions", wildcards("800123?? 00FF", " \r\n"),
                 "You are using wild cards in the Game Shark code.\r\nYou should provide a code extension.",
                 CheatField::Extensions},
        RuleCase{"extensions without wildcards", wildcards("80012345 00FF", "$0A Ten"),
                 "The code extension '$0A Ten" + kMismatch + kValueFormat, CheatField::Extensions},
        RuleCase{"range without wildcards", wildcards("80012345 00FF", "?-"),
                 "You have specified code extensions.\r\nYou should indicate a wild card in the Game Shark code.",
                 CheatField::Codes},
        RuleCase{"joker",
                 [](CheatFields& f) {
                     // A joker may have wildcards without an extension; the same lack fails a
                     // plain cheat in a row above.
                     f.joker = true;
                     f.codes = "D0012345 ????";
                 },
                 "", CheatField::None},
        RuleCase{"joker without wildcard", [](CheatFields& f) { f.joker = true; },
                 "You have specified a joker code.\r\nYou should specify a wild card.", CheatField::Codes},
        RuleCase{"joker with an extension",
                 [](CheatFields& f) {
                     f.joker = true;
                     f.codes = "D0012345 00??";
                     // Fits the two wildcards of the code, so the joker flag is what gets it
                     // rejected.
                     f.extensions = "?00-FF";
                 },
                 "You have specified a joker code.\r\nCode extensions are not valid.", CheatField::Extensions},
        RuleCase{"group of values of any width",
                 [](CheatFields& f) {
                     f.only = true;
                     // Blank codes fail a plain cheat but are accepted in a group.
                     f.codes = " \r\n";
                     // Two digits beside three: with no code there is no wildcard count to hold
                     // them to.
                     f.extensions = "$0A Ten\r\n$123 More";
                 },
                 "", CheatField::None},
        RuleCase{"group without extensions",
                 [](CheatFields& f) {
                     f.only = true;
                     f.codes = "";
                 },
                 "You should provide a code extension.", CheatField::Extensions},
        RuleCase{"plain cheat checked as a group", [](CheatFields& f) { f.only = true; },
                 "You should provide a code extension.", CheatField::Extensions}));

TEST(ValidateCheat, TrimsTheFieldsUpToTheFailingRule) {
    CheatFields fields = validPlain();
    fields.gameName = "  Demo  ";
    fields.gameId = " SLUS-00000 ";
    fields.description = " A/B ";
    fields.comments = "  kept  ";
    // An empty block is enough, as no % reference is used. The slash stops the run at the
    // description, so that field and the two before it come back trimmed while the comments are
    // untouched.
    const CheatValidation result = validateCheat(fields, "");
    EXPECT_EQ(result.fields.gameName, "Demo");
    EXPECT_EQ(result.fields.gameId, "SLUS-00000");
    EXPECT_EQ(result.fields.description, "A/B");
    EXPECT_EQ(result.fields.comments, "  kept  "); // after the failing rule
    fields.description = "\tTabbed\t ";
    EXPECT_EQ(validateCheat(fields, "").fields.description, "\tTabbed\t"); // only spaces are trimmed
}

TEST(ValidateCheat, HandlesHugeAndHostileInput) {
    CheatFields fields = validPlain();
    // A single line of 1048576 digits, which the length rule has to reject as a whole.
    fields.codes = std::string(1 << 20, '8');
    EXPECT_EQ(validateCheat(fields, "").message, kLength);
    fields.codes.clear();
    for (int i = 0; i < 100000; ++i) {
        fields.codes += "800123?? 00FF\r\n";
    }
    // Each end has 200000 digits to match the wildcards: 100000 lines with two ? each.
    fields.extensions = "?" + std::string(200000, '0') + "-" + std::string(200000, 'F');
    EXPECT_TRUE(validateCheat(fields, "").ok());
    // The explicit length of 14 keeps the NUL after the 13 characters of the code; without it the
    // string would end there and the code would be valid.
    fields.codes = std::string("80012345 FFFF\0", 14);
    fields.extensions = "";
    EXPECT_EQ(validateCheat(fields, "").message, "The game shark code contains invalid characters.");
    // Starts over, since the codes with the NUL would still fail.
    fields = validPlain();
    // A NUL and the byte FF are accepted in a description, unlike the line feed and \xB4 in the
    // table.
    fields.description = std::string("A\0\xFF", 3);
    EXPECT_TRUE(validateCheat(fields, "").ok());
}

} // namespace
} // namespace kiv
