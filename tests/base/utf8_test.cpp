/*
 * Checks the UTF-8 helpers: decoding one character strictly, finding how much of a buffer can be
 * used before more bytes arrive, and converting to and from UTF-16. Decoding refuses malformed
 * input, while the conversions replace it and carry on.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(Utf8, DecodesOneCharacterAndRefusesWhatIsNotValid) {
    using Character = std::pair<char32_t, std::size_t>;
    // Each result pairs the code point with the number of bytes it took.
    const std::pair<std::string, std::optional<Character>> cases[] = {
        {"A", Character{0x41, 1}},
        {"\xC3\xA9", Character{0xE9, 2}},
        {"\xE2\x82\xAC", Character{0x20AC, 3}},
        {"\xF0\x9F\x98\x80", Character{0x1F600, 4}},
        {"\x80", std::nullopt},             // a continuation byte alone
        {"\xC0\x80", std::nullopt},         // overlong
        {"\xED\xA0\x80", std::nullopt},     // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt}, // beyond U+10FFFF
        {"\xE2\x82", std::nullopt},         // cut off
        {"\xC3(", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(utf8CodePointAt(text, 0), expected) << text;
    }
}

TEST(Utf8, KeepsACharacterCutOffAtTheEndForTheRestOfItsBytes) {
    // The number is the length that can be used now. "a\xE2\x82" gives 1, as the two bytes after
    // the a may still become a character; with \xAC added all 4 count.
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"ab", 2},
        {"a\xE2\x82", 1},
        {"a\xE2\x82\xAC", 4},
        {"\xF0\x9F\x98", 0},
        {"\xF0\x9F\x98\x80", 4},
        {"a\xC3", 1},
        {"a\x80\x80\x80", 4}, // stray bytes are not waited for: they are shown as they are
    };
    for (const auto& [text, whole] : cases) {
        EXPECT_EQ(wholeCharactersLength(text), whole) << text;
    }
}

TEST(Utf8, ConvertsToAndFromUtf16) {
    // The last character lies beyond U+FFFF, so it takes four bytes in UTF-8 and a surrogate pair
    // in UTF-16.
    const std::string text = "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
    const std::u16string wide = u"Caf\u00E9 \u65E5\u672C \U0001F600";
    EXPECT_EQ(utf16FromUtf8(text), wide);
    EXPECT_EQ(utf8FromUtf16(wide), text);
    // What cannot be converted is shown as U+FFFD.
    EXPECT_EQ(utf16FromUtf8("a\xFF"
                            "b\xE2\x82"),
              u"a\uFFFDb\uFFFD\uFFFD");
    // Each surrogate without its partner becomes one U+FFFD, which is the three bytes
    // \xEF\xBF\xBD.
    EXPECT_EQ(utf8FromUtf16(std::u16string{u'a', char16_t{0xD800}, u'b', char16_t{0xDC00}}), "a\xEF\xBF\xBD"
                                                                                             "b\xEF\xBF\xBD");
}

} // namespace
} // namespace kiv
