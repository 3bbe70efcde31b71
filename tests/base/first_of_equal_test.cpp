#include "base/first_of_equal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiv {
namespace {

// Against a plain search of the earlier items, with the table grown from nothing, and with every hash
// the same, so that equal and unequal items meet in one run of slots.
TEST(FirstOfEqual, GivesTheFirstEqualItemAsAPlainSearchDoes) {
    std::vector<std::string> texts;
    for (int i = 0; i < 2000; ++i) {
        texts.push_back("text " + std::to_string(i * 7919 % 613));
    }
    for (const bool sameHash : {false, true}) {
        FirstOfEqual table;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::size_t expected = i;
            for (std::size_t j = 0; j < i && expected == i; ++j) {
                expected = texts[j] == texts[i] ? j : i;
            }
            const std::uint64_t hash = sameHash ? 42 : hashOfText(texts[i]);
            const auto equals = [&](std::size_t other) { return texts[other] == texts[i]; };
            ASSERT_EQ(table.firstOf(hash, i, equals), expected) << i << (sameHash ? " (one hash)" : "");
            EXPECT_EQ(table.find(hash, equals), expected);
        }
        EXPECT_EQ(table.find(hashOfText("none"), [](std::size_t) { return false; }), FirstOfEqual::kNone);
    }
}

} // namespace
} // namespace kiv
