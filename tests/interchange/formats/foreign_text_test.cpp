/*
 * Checks that databaseTextOf turns UTF-8 into Windows-1252 bytes and reports in replaced whether a
 * character was lost on the way.
 */
#include "interchange/formats/foreign_text.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(DatabaseText, KeepsASCIIAndTheCharactersWindows1252HoldsAndMarksTheRest) {
    struct Case {
        std::string utf8;
        std::string bytes;
        bool replaced;
    };
    // C3 A9 becomes the single byte E9, and E2 82 AC becomes 80. Literals are split before "5" and
    // "B" because a hex escape would swallow those characters as further digits.
    const Case cases[] = {
        {"", "", false},
        {"Infinite Health", "Infinite Health", false},
        {"Caf\xC3\xA9 \xE2\x82\xAC"
         "5",
         "Caf\xE9 \x80"
         "5",
         false},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9", false},
        // A character beyond Windows-1252, and bytes that are not UTF-8, each become one "_".
        {"A\xF0\x9F\x98\x80"
         "B",
         "A_B", true},
        {"Lives\xFF", "Lives_", true},
        {"\x80\x80x", "__x", true},
        {"end\xC3", "end_", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const DatabaseText text = databaseTextOf(c.utf8);
        EXPECT_EQ(text.bytes, c.bytes);
        EXPECT_EQ(text.replaced, c.replaced);
    }
}

} // namespace
} // namespace kiv
