#include "database/cheat_check.h"

#include "random_database.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace kiv {
namespace {

// The check as the command prints it: one line per invalid cheat, then the counts.
std::string report(const CheatCheck& check) {
    std::string text;
    for (const InvalidCheat& cheat : check.invalid) {
        text.append(cheat.key).append("\t").append(cheat.listedName).append("\t").append(cheat.message).append("\n");
    }
    return text + std::to_string(check.cheats) + " cheats in " + std::to_string(check.games) + " games\n";
}

void expectSameForAnyWorkers(const std::string& text, const std::string& label) {
    const std::string alone = report(checkAllCheats(text, 1));
    // More workers than games leaves ranges empty; 0 is taken as one.
    for (const unsigned workers : {0U, 2U, 3U, 8U, 64U}) {
        ASSERT_EQ(report(checkAllCheats(text, workers)), alone) << label << ", " << workers << " workers";
    }
    EXPECT_EQ(report(checkAllCheats(text)), alone) << label;
}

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

TEST(CheatCheck, WorkersGiveTheResultOfOneOnRealGames) {
    const std::string text = test::TempDirectory::read(std::string(KIV_CORPUS_DIR) + "/real-codelist-ext.inf");
    if (text.empty()) {
        GTEST_SKIP() << "no corpus";
    }
    expectSameForAnyWorkers(text, "corpus");
}

TEST(CheatCheck, ATextWithoutGamesHasNothingToCheck) {
    for (const std::string text : {"", "; no game\r\n.end\r\n", "#Doom#SLUS-00000"}) {
        EXPECT_EQ(report(checkAllCheats(text, 4)), "0 cheats in 0 games\n") << text;
    }
}

} // namespace
} // namespace kiv
