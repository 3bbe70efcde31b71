/*
 * Checks that a key splits at its first '#', so that later ones stay in the id, that formatting
 * restores the text, and that text without a '#' is no key.
 */
#include "base/game_key.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(GameKey, SplitsAtTheFirstHashAndFormatsBackTheSameKey) {
    struct Case {
        std::string_view key, name, id;
    };
    const Case cases[] = {
        {"Crash Bandicoot#SCUS-94900", "Crash Bandicoot", "SCUS-94900"},
        {"Demo#", "Demo", ""},
        {"#SLUS-00001", "", "SLUS-00001"},
        {"Odd#ID#with hash", "Odd", "ID#with hash"},
        {"#", "", ""},
    };
    for (const Case& c : cases) {
        const std::optional<GameKey> parts = GameKey::parse(c.key);
        ASSERT_TRUE(parts) << c.key;
        EXPECT_EQ(parts->name, c.name) << c.key;
        EXPECT_EQ(parts->id, c.id) << c.key;
        EXPECT_EQ(parts->format(), c.key);
    }
    EXPECT_EQ(GameKey::parse("no separator"), std::nullopt);
    EXPECT_EQ(GameKey::parse(""), std::nullopt);
    // The header line is the whole key with one more '#' in front; the separator stays.
    EXPECT_EQ(headerLineOfKey("Demo#SLUS-00000"), "#Demo#SLUS-00000");
}

} // namespace
} // namespace kiv
