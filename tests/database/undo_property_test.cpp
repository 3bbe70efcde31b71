// Random sequences of edits, saves, undos and redos on generated databases: every undo and redo gives the
// text as it was at that point, undoing all gives the loaded bytes, redoing all the last ones.

#include "random_database.h"
#include "support/history_run.h"

#include <gtest/gtest.h>

#include <random>

namespace kiv {
namespace {

TEST(UndoProperty, EveryUndoAndRedoGivesTheTextAsItWasAtThatPoint) {
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        std::mt19937 random(seed);
        test::HistoryRun run(
            test::randomDatabase(seed), test::randomDatabase(seed + 100000, 6),
            [&] { return static_cast<std::uint8_t>(random()); },
            [&](const std::string& what) { ADD_FAILURE() << what << " (seed " << seed << ")"; });
        for (int i = 0; i < 60 && !HasFailure(); ++i) {
            run.step();
        }
        run.undoAndRedoAll();
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace kiv
