#include "base/byte_pair_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kiv {
namespace {

// The places as a plain walk over every position finds them.
std::size_t naiveNext(std::string_view text, std::size_t from, const BytePair& pair) {
    for (std::size_t at = from; at + pair.distance < text.size(); ++at) {
        const char first = text[at], second = text[at + pair.distance];
        if ((first == pair.first[0] || first == pair.first[1]) &&
            (second == pair.second[0] || second == pair.second[1] || second == pair.second[2])) {
            return at;
        }
    }
    return std::string_view::npos;
}

TEST(BytePairScan, FindsThePlacesAPlainWalkFinds) {
    const std::string alphabet = "aAbB \xC9\xE9x";
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        std::string text(std::uniform_int_distribution<std::size_t>(0, 80)(random), ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        const char first = alphabet[random() % alphabet.size()], second = alphabet[random() % alphabet.size()];
        const std::size_t distance = random() % 4;
        const BytePair pair =
            random() % 2 == 0 ? bytePairOf(first, second, distance) : bytePairOf(first, second, distance, ' ');
        // Jumps forward by a few positions now and then, as the search does after a line or a cheat.
        for (std::size_t from = 0;;) {
            const std::size_t expected = naiveNext(text, from, pair);
            ASSERT_EQ(findBytePair(text, from, pair), expected)
                << "round " << round << " from " << from << " in '" << text << "'";
            if (expected == std::string_view::npos) {
                break;
            }
            from = expected + 1 + (random() % 3 == 0 ? random() % 20 : 0);
        }
    }
}

TEST(BytePairScan, TakesBothLetterCasesOfWindows1252) {
    const BytePair pair = bytePairOf('\xE9', 'x', 1);
    EXPECT_EQ(findBytePair("..\xC9x..", 0, pair), 2U);
    EXPECT_EQ(findBytePair("..\xE9X..", 0, pair), 2U);
    EXPECT_EQ(findBytePair("..\xE9", 0, pair), std::string_view::npos); // no room for the second byte
}

} // namespace
} // namespace kiv
