/*
 * Pins down the byte-level text helpers for Windows-1252: case mapping, searching without regard
 * to case, and conversion to and from UTF-8. Inputs above ASCII are written as hex escapes, so the
 * bytes under test are explicit.
 */
#include "base/cp1252.h"
#include "base/text_case.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(TextCase, MapsOnlyTheWindows1252LetterPairs) {
    EXPECT_EQ(toLower("ABC xyz"), "abc xyz");
    // The multiplication sign \xD7 lies among the capitals but has no pair, so it stays. The
    // distance to the small letter varies: \xC0 to \xE0 is 0x20, \x8A to \x9A is 0x10 and \x9F to
    // \xFF is 0x60.
    EXPECT_EQ(toLower("\xC0\xDE\xD7\x8A\x8C\x8E\x9F"), "\xE0\xFE\xD7\x9A\x9C\x9E\xFF");
    // \xDF has no capital in Windows-1252 and \xF7 is the division sign, so both come back
    // unchanged.
    EXPECT_EQ(toUpper("\xE0\xFE\xF7\x9A\x9C\x9E\xFF\xDF"), "\xC0\xDE\xF7\x8A\x8C\x8E\x9F\xDF");
    // The section sign and digits have no case.
    EXPECT_EQ(toUpper("\xA7"
                      "1-"),
              "\xA7"
              "1-");
}

TEST(TextCase, FindsIgnoringCase) {
    EXPECT_EQ(findNoCase("Virus-Z#SLES-00000", "us-"), 3U);
    EXPECT_EQ(findNoCase("Virus-Z#SLES-00000", "es-"), 10U);
    EXPECT_EQ(findNoCase("abc", "abcd"), std::string_view::npos);
    // The X at 1 matches but is followed by b, so the search has to go on to the x at 3.
    EXPECT_EQ(findNoCase("aXbxc", "xc"), 3U);
    EXPECT_EQ(findNoCase("abc", "", 1), 1U);
    EXPECT_EQ(findNoCase("\xC4pfel", "\xE4"
                                     "PFEL"),
              0U);
    // Every u before the last one starts a match that fails at its second character.
    EXPECT_EQ(findNoCase("uuuuuuuuuU-", "u-"), 9U);
    EXPECT_TRUE(equalsNoCase(".END\r\n", ".end\r\n"));
}

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    // A value must come back even for bytes that Windows-1252 leaves undefined, such as \x81.
    const auto back = fromUtf8(toUtf8(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
    EXPECT_EQ(toUtf8("\xA7\x80"), "\xC2\xA7\xE2\x82\xAC");
    // Long runs of ASCII are taken eight bytes at a time: a character above them at any place of a word.
    for (std::size_t at = 0; at < 20; ++at) {
        std::string text(24, 'a');
        text[at] = '\xE9';
        EXPECT_EQ(toUtf8(text), std::string(at, 'a') + "\xC3\xA9" + std::string(23 - at, 'a')) << at;
    }
}

TEST(Cp1252, RefusesWhatItCannotHold) {
    EXPECT_FALSE(fromUtf8("\xE2\x82\xAD").has_value()); // U+20AD
    EXPECT_FALSE(fromUtf8("\xF0\x9F\x98\x80").has_value());
    EXPECT_FALSE(fromUtf8("\xC2").has_value());     // cut off
    EXPECT_FALSE(fromUtf8("\xC0\xA7").has_value()); // overlong
    EXPECT_EQ(fromUtf8("caf\xC3\xA9").value(), "caf\xE9");
}

} // namespace
} // namespace kiv
