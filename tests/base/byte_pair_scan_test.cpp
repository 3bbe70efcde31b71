#include "base/byte_pair_scan.h"

#include "base/byte_pair_scan_private.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kiv {
namespace {

// The places as a plain walk over every position finds them.
std::size_t naiveNext(std::string_view text, std::size_t from, const BytePair& pair) {
    const auto isSecond = [&](std::size_t at) {
        return at < text.size() && (text[at] == pair.second[0] || text[at] == pair.second[1]);
    };
    // Adding the distance to the position, instead of taking it from the size, avoids wrapping
    // below zero on a short text. The condition also ensures that the second place exists.
    for (std::size_t at = from; at + pair.distance < text.size(); ++at) {
        if (text[at] != pair.first[0] && text[at] != pair.first[1]) {
            continue;
        }
        const std::size_t second = at + pair.distance;
        // A space at the second place counts only if another space or a second byte follows it;
        // two spaces are enough, whatever comes after them.
        const bool spaces = pair.spacesBefore && text[second] == ' ' && second + 1 < text.size() &&
                            (text[second + 1] == ' ' || isSecond(second + 1));
        if (isSecond(second) || spaces) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Each vector width against a plain walk, on texts long enough for several blocks of the widest.
TEST(BytePairScan, FindsThePlacesAPlainWalkFinds) {
    const std::string alphabet = "aAbB \xC9\xE9x";
    std::mt19937 random(5);
    for (int round = 0; round < 6000; ++round) {
        const ScanVectors vectors = round % 2 == 0 ? ScanVectors::Portable : ScanVectors::Widest;
        std::string text(std::uniform_int_distribution<std::size_t>(0, 200)(random), ' ');
        // Half the texts are mostly filler, so that places stand many blocks apart.
        const bool sparse = round % 4 >= 2;
        for (char& c : text) {
            c = sparse && random() % 16 != 0 ? '.' : alphabet[random() % alphabet.size()];
        }
        const char first = alphabet[random() % alphabet.size()], second = alphabet[random() % alphabet.size()];
        const std::size_t distance = random() % 4;
        const BytePair pair =
            random() % 2 == 0 ? bytePairOf(first, second, distance) : bytePairWithSpaces(first, second, distance);
        // Jumps forward by a few positions now and then, as the search does after a line or a cheat.
        for (std::size_t from = 0;;) {
            const std::size_t expected = naiveNext(text, from, pair);
            ASSERT_EQ(findBytePairWith(vectors, text, from, pair), expected)
                << "round " << round << " from " << from << " in '" << text << "'";
            if (expected == std::string_view::npos) {
                break;
            }
            from = expected + 1 + (random() % 3 == 0 ? random() % 20 : 0);
        }
    }
}

TEST(BytePairScan, SpacesMayStandBeforeTheSecondByte) {
    const BytePair pair = bytePairWithSpaces('3', 'e', 1);
    // The match is reported at the first byte, the 3 at index 2, not at the space or the E.
    EXPECT_EQ(findBytePair("803 E7", 0, pair), 2U);
    EXPECT_EQ(findBytePair("803   e7", 0, pair), 2U);
    EXPECT_EQ(findBytePair("803 07 3E", 0, pair), 7U); // a space followed by another byte does not count
    // The space is the last byte, so nothing follows that could make it count.
    EXPECT_EQ(findBytePair("803 ", 0, pair), std::string_view::npos);
}

TEST(BytePairScan, TakesBothLetterCasesOfWindows1252) {
    const BytePair pair = bytePairOf('\xE9', 'x', 1);
    // The pair is built from \xE9 and a small x; this text has the other case of the first byte,
    // the next one that of the second.
    EXPECT_EQ(findBytePair("..\xC9x..", 0, pair), 2U);
    EXPECT_EQ(findBytePair("..\xE9X..", 0, pair), 2U);
    EXPECT_EQ(findBytePair("..\xE9", 0, pair), std::string_view::npos); // no room for the second byte
}

} // namespace
} // namespace kiv
