#include "base/shorter_prefixes.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

// Each text is answered with the first in the list's order of the shorter texts that begin it; an equal
// text never counts, however often it stands in the list.
TEST(ShorterPrefixes, GiveTheFirstShorterTextThatBeginsEach) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::optional<std::size_t>> prefixes;
    };
    const Case cases[] = {
        {{}, {}},
        {{"A", "A", "A"}, {std::nullopt, std::nullopt, std::nullopt}},
        {{"AB", "A", "ABC", "A"}, {1, std::nullopt, 0, std::nullopt}},
        {{"ABC", "AB", "A", "AB"}, {1, 2, std::nullopt, 2}},
        {{"A1", "B", "A", "A10", "A2", "A"}, {2, std::nullopt, std::nullopt, 0, 2, std::nullopt}},
        {{"SLUS-1X", "SLUS-1", "SLUS-2", "SLUS-1", "SLUS-1XY"}, {1, std::nullopt, std::nullopt, std::nullopt, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstShorterPrefixes(c.texts), c.prefixes) << ::testing::PrintToString(c.texts);
    }
}

} // namespace
} // namespace kiv
