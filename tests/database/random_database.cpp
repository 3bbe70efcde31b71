/*
 * Builds a database text from a seed by drawing every piece from the fixed pools below. One
 * generator feeds all draws in sequence, so a seed gives the same text again with the same
 * standard library. Adding, dropping or reordering a draw or a pool entry changes the texts that
 * the seeds stand for.
 */
#include "random_database.h"

#include <random>
#include <string_view>
#include <vector>

namespace kiv::test {

namespace {

using namespace std::string_view_literals;

const std::vector<std::string_view> kNames = {
    "Doom",     "doom", "DOOM",  "Doom 2", "Doom-X", "Doom!", "Do",   "",     "A",      "a",     "\xC4pfel",
    "\xE4pfel", "Zoo",  "apple", "Banana", "x\ty",   "\x01",  "\xFF", "\x9F", "Doom\r", " Doom", "Doom\r\x01"};
const std::vector<std::string_view> kIds = {"SLUS-00000", "",  "SLUS-0000",  "SLES-00001", "slus-00000",
                                            "A#B",        "#", "SLPS-01234", "SL",         "S\rLUS"};
// The sv suffix keeps the NUL bytes: a view made from a plain literal would end at the first one.
const std::vector<std::string_view> kCheatLines = {"\"Infinite Health",
                                                   "80012345 0001",
                                                   ".comment",
                                                   ".end",
                                                   ".END",
                                                   "$0001 One",
                                                   "&Group",
                                                   "\xA7N Joker",
                                                   "",
                                                   "\"a\rb",
                                                   "\"x\ny",
                                                   "\"has #hash",
                                                   "; remark",
                                                   "\0bin\0"sv,
                                                   " #not a header",
                                                   "?0-9 Range"};
const std::vector<std::string_view> kLeadingLines = {"; leading", "", ".end", "x", "\x00\x01"sv};
const std::vector<std::string_view> kClosings = {"", ".end\r\n", ".END\r\n", ".end", ".eNd\r\n"};

} // namespace

std::string randomDatabase(std::uint32_t seed, int maxGames) {
    std::mt19937 random(seed);
    auto pick = [&](const std::vector<std::string_view>& pool) {
        // The pool must not be empty, or size() - 1 would wrap around.
        return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
    };
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(random) <= percent; };

    std::string text;
    // Draws of 0 to 2 give no leading line, 3 gives one and 4 gives two.
    const int leading = std::uniform_int_distribution<int>(0, 4)(random) - 2;
    for (int i = 0; i < leading; ++i) {
        text.append(pick(kLeadingLines)).append("\r\n");
    }
    // maxGames must not be negative; zero games is a valid draw.
    const int games = std::uniform_int_distribution<int>(0, maxGames)(random);
    for (int g = 0; g < games; ++g) {
        const std::string_view id = pick(kIds);
        text.append("#").append(pick(kNames));
        // Only an empty ID can lose its second "#", in about 30 of 100 cases: "#Doom" instead of
        // "#Doom#".
        if (!id.empty() || !chance(30)) {
            text.append("#").append(id);
        }
        text.append("\r\n");
        const int lines = std::uniform_int_distribution<int>(0, 4)(random);
        for (int l = 0; l < lines; ++l) {
            text.append(pick(kCheatLines)).append("\r\n");
        }
    }
    text.append(pick(kClosings));
    // Cuts whatever line came last: ".end\r\n" becomes ".end", and without a closing line a game's
    // last line or header loses its CR LF.
    if (chance(20) && text.size() >= 2 && text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    }
    return text;
}

} // namespace kiv::test
