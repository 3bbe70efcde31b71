/*
 * Compares the report of checking a text with several workers to that of one worker, on seeded
 * random databases, on all of them joined and on a generated text of real proportions, and checks
 * that a text without games gives zero counts.
 */
#include "database/cheat_check.h"

#include "check_workers.h"
#include "random_database.h"
#include "support/shaped_database.h"

#include <gtest/gtest.h>

#include <string>

namespace kiv {
namespace {

using test::expectSameForAnyWorkers;
using test::report;

TEST(CheatCheck, WorkersGiveTheResultOfOneInTextOrder) {
    std::string all;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        const std::string text = test::randomDatabase(seed, 30);
        expectSameForAnyWorkers(text, "seed " + std::to_string(seed));
        all += text;
    }
    // Closing lines and unterminated lines inside blocks, repeated keys far apart.
    expectSameForAnyWorkers(all, "all seeds");
}

TEST(CheatCheck, WorkersGiveTheResultOfOneOnGamesOfRealShape) {
    expectSameForAnyWorkers(test::shapedDatabase(), "games of real shape");
}

TEST(CheatCheck, ATextWithoutGamesHasNothingToCheck) {
    // The last text is a header without its CR LF, which does not count as a game.
    for (const std::string text : {"", "; no game\r\n.end\r\n", "#Doom#SLUS-00000"}) {
        EXPECT_EQ(report(checkAllCheats(text, 4)), "0 cheats in 0 games\n") << text;
    }
}

} // namespace
} // namespace kiv
