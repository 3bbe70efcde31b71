/*
 * Checks that trimming removes spaces but not tabs, and that only the pair CR LF ends a line.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(Text, TrimsSpacesOnly) {
    EXPECT_EQ(trimSpaces("  a b  "), "a b");
    EXPECT_EQ(trimSpaces("\ta\t"), "\ta\t");
    EXPECT_EQ(trimSpaces("   "), "");
    EXPECT_EQ(trimSpaces(""), "");
}

TEST(Text, FindsOnlyCrLfAsALineEnd) {
    const std::string_view text = "a\rb\nc\n\rd\r\ne\r";
    // The CR at 1, the LFs at 3 and 5 and the reversed pair at 5 and 6 are passed over.
    EXPECT_EQ(findCrLf(text, 0), 8U);
    EXPECT_EQ(findCrLf(text, 9), npos);
    EXPECT_EQ(findCrLf("\r\n", 0), 0U);
    EXPECT_EQ(findCrLf("\r\n", 1), npos);
    EXPECT_EQ(findCrLf("", 0), npos);
    // A start beyond the end finds nothing.
    EXPECT_EQ(findCrLf("x", 5), npos);
    EXPECT_EQ(unterminatedTail("a\r\nb\r"), "b\r");
    EXPECT_EQ(unterminatedTail("a\r\n"), "");
    EXPECT_EQ(unterminatedTail("a\nb"), "a\nb");
}

} // namespace
} // namespace kiv
