/*
 * Pins the exact text a cheat record is composed to, and the cleaning of codes and extensions into
 * CR LF lines. composeCheat is compared with literal text and then with itself after a trip
 * through readCheat, so composer and reader must agree on the marks and the line forms.
 * formatCodes and formatExtensions are tested on their own.
 */
#include "cheats/cheat_composer.h"
#include "cheats/cheat_reader.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(ComposeCheat, WritesTheLinesInStoredOrder) {
    Cheat cheat{"Infinite Health", "800123?? 0000\r\n", "Keep it", "$01 One\r\n"};
    EXPECT_EQ(composeCheat(cheat), "\"Infinite Health\r\n.Keep it\r\n800123?? 0000\r\n$01 One\r\n");
    cheat.comments.clear();
    cheat.only = true;
    EXPECT_EQ(composeCheat(cheat), "&Infinite Health\r\n800123?? 0000\r\n$01 One\r\n");
    cheat.joker = true; // a joker goes before a group
    EXPECT_EQ(composeCheat(cheat).substr(0, 4), "\xA7N I");
    cheat.reversed = true;
    EXPECT_EQ(composeCheat(cheat).substr(0, 4), "\xA7R I");
    // Neither codes nor extensions end in CR LF here; the composer adds the missing line ends.
    EXPECT_EQ(composeCheat({"A", "80000000 0000", "", "$01 One"}), "\"A\r\n80000000 0000\r\n$01 One\r\n");
}

TEST(ComposeCheat, ReadsBackAsComposed) {
    // The flags are joker, reversed and only, in that order.
    const Cheat cheat{"A \\ B", "D0000000 00??\r\n", "note", "", true, true, false};
    const std::optional<Cheat> read = readCheat("#G#SLUS-00000\r\n" + composeCheat(cheat), "A \\ B");
    ASSERT_TRUE(read);
    EXPECT_EQ(composeCheat(*read), composeCheat(cheat));
}

TEST(FormatCodes, KeepsOnlyLinesOfTwelveCodeCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"8001 2345 ffff", "80012345 FFFF\r\n"},
        {"80012345", ""},
        {"  \r\n \r\n", ""},
        {"", ""},
        {"80-01-23-45 00?? x\r\n800123450000\r\n", "80012345 00??\r\n80012345 0000\r\n"},
        {"8001234500001", ""},
        {"80012345\n0000", "80012345 0000\r\n"}, // a lone line feed is not a line end
        {std::string(1 << 20, 'A'), ""},
    };
    for (const auto& [field, stored] : cases) {
        EXPECT_EQ(formatCodes(field), stored) << field.substr(0, 40);
    }
}

TEST(FormatExtensions, PutsADollarBeforeBareValuesAndDropsEmptyLines) {
    EXPECT_EQ(formatExtensions("0A Ten\r\n%Levels"), "$0A Ten\r\n%Levels\r\n");
    EXPECT_EQ(formatExtensions("  ?00-ff  \r\n\r\n  \r\n$01 one"), "?00-ff\r\n$01 one\r\n");
    EXPECT_EQ(formatExtensions(""), "");
}

} // namespace
} // namespace kiv
