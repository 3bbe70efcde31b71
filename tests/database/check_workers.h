#pragma once
// The check of a whole database gives one result however many workers share its games.

#include "database/cheat_check.h"

#include <gtest/gtest.h>

#include <string>

namespace kiv::test {

// The check as the command prints it: one line per invalid cheat, then the counts.
inline std::string report(const CheatCheck& check) {
    std::string text;
    for (const InvalidCheat& cheat : check.invalid) {
        text.append(cheat.key).append("\t").append(cheat.listedName).append("\t").append(cheat.message).append("\n");
    }
    return text + std::to_string(check.cheats) + " cheats in " + std::to_string(check.games) + " games\n";
}

inline void expectSameForAnyWorkers(const std::string& text, const std::string& label) {
    const std::string alone = report(checkAllCheats(text, 1));
    // More workers than games leaves ranges empty; 0 is taken as one.
    for (const unsigned workers : {0U, 2U, 3U, 8U, 64U}) {
        ASSERT_EQ(report(checkAllCheats(text, workers)), alone) << label << ", " << workers << " workers";
    }
    EXPECT_EQ(report(checkAllCheats(text)), alone) << label;
}

} // namespace kiv::test
