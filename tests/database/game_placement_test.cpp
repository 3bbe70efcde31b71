#include "database/game_placement.h"

#include "base/text_case.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace kiv {
namespace {

TEST(GamePlacement, TheRuleComparesTheHeaderCutToTheKeysLengthInLowerCase) {
    struct Case {
        const char* key;
        const char* header;
        bool before;
    };
    for (const Case& c : {Case{"b#", "C#SLUS-00001\r", true}, Case{"b#", "a#\r", false}, Case{"abc#", "ab#\r", false},
                          // Equal, and a header that is the beginning of the key: behind.
                          Case{"ab#", "AB#\r", false}, Case{"ab#", "ab#SLES-00001\r", false},
                          // The CR that ends a header without its second "#" is compared too.
                          Case{"ab#", "ab\r", false}, Case{"ab\x01", "ab\r", true},
                          // Windows-1252 letters by the case map, bytes above 127 as unsigned.
                          Case{"\xE9#", "\xC9#\r", false}, Case{"z#", "\xE9#\r", true}}) {
        EXPECT_EQ(keyGoesBefore(c.key, c.header), c.before) << c.key << " " << c.header;
    }
}

// The order places every header as a walk along the placed ones would.
TEST(GamePlacement, TheOrderPlacesAsAWalkAlongThePlacedHeaders) {
    std::mt19937 random(5);
    const std::string letters = "aAbB#\r\x01\xE9\xC9";
    for (int round = 0; round < 300; ++round) {
        std::deque<std::string> texts; // lower case, each ended by its CR
        std::vector<std::string> walked;
        PlacementOrder order;
        const int existing = static_cast<int>(random() % 20);
        const int added = static_cast<int>(random() % 40);
        for (int i = 0; i < existing + added; ++i) {
            std::string key;
            for (std::size_t n = random() % 5; n-- > 0;) {
                key += letters[random() % letters.size()];
            }
            texts.push_back(toLower(key) + '\r');
            const std::string_view text = texts.back();
            if (i < existing) {
                order.append(text);
                walked.push_back(texts.back());
                continue;
            }
            const std::string_view lowered = text.substr(0, key.size());
            order.place(lowered, text);
            std::size_t at = 0;
            while (at < walked.size() && !keyGoesBefore(lowered, walked[at])) {
                ++at;
            }
            walked.insert(walked.begin() + static_cast<std::ptrdiff_t>(at), texts.back());
        }
        std::vector<std::string> placed;
        for (const std::uint32_t number : order.inOrder()) {
            placed.push_back(texts[number]);
        }
        ASSERT_EQ(placed, walked) << "round " << round;
    }
}

} // namespace
} // namespace kiv
