/*
 * Runs CheatFinder over three fixed entries, with scripted answers in place of the user's.
 * findCheat asks for a text, remembers it and searches from the top; findNext reuses that text
 * behind the selected entry and asks only when there is none. Matches ignore case and may lie
 * inside an entry.
 */
#include "database/find_cheat.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

const std::vector<std::string> kEntries = {"Infinite Health", "Max Money", "Infinite Ammo"};

struct ScriptedAsk {
    std::vector<std::string> answers;
    std::size_t asked = 0;
    CheatFinder::Ask ask() {
        // Once the answers run out it returns an empty text, as a cancelled ask does, but still
        // counts, so `asked` reveals one ask too many.
        return [this] { return asked < answers.size() ? answers[asked++] : (++asked, std::string()); };
    }
};

TEST(FindCheat, FindThenFindNextStopsAtTheLastMatchWithoutWrapping) {
    ScriptedAsk script{{"infinite"}};
    CheatFinder finder;
    EXPECT_EQ(finder.findCheat(kEntries, script.ask()), 0U);
    EXPECT_EQ(finder.findNext(kEntries, 0, script.ask()), 2U);
    // Entry 2 is the last; entry 0 would match again if the search wrapped.
    EXPECT_EQ(finder.findNext(kEntries, 2, script.ask()), std::nullopt);
    EXPECT_EQ(script.asked, 1U);
    // Find Cheat starts again at the first entry, whatever is selected.
    script.answers.push_back("INFINITE");
    EXPECT_EQ(finder.findCheat(kEntries, script.ask()), 0U);
    EXPECT_EQ(finder.findcheat, "INFINITE");
}

TEST(FindCheat, FindsInsideAnEntryAndNothingInAnEmptyList) {
    ScriptedAsk script{{"money", "money"}};
    CheatFinder finder;
    EXPECT_EQ(finder.findCheat(kEntries, script.ask()), 1U);
    EXPECT_EQ(finder.findCheat({}, script.ask()), std::nullopt);
}

TEST(FindCheat, ACancelledAskIsRememberedSoFindNextAsksAgain) {
    ScriptedAsk script{{"ammo", "", "max"}};
    CheatFinder finder;
    EXPECT_EQ(finder.findCheat(kEntries, script.ask()), 2U);
    EXPECT_EQ(finder.findCheat(kEntries, script.ask()), std::nullopt); // cancelled
    EXPECT_TRUE(finder.findcheat.empty());
    // Find Next with no text behaves as Find Cheat: it asks and searches from the first entry.
    EXPECT_EQ(finder.findNext(kEntries, 2, script.ask()), 1U);
    EXPECT_EQ(script.asked, 3U);
}

TEST(FindCheat, FindNextWithNothingSelectedStartsAtTheFirstEntry) {
    ScriptedAsk script{{"health"}};
    CheatFinder finder;
    // Set directly, so findNext has a text without asking.
    finder.findcheat = "health";
    EXPECT_EQ(finder.findNext(kEntries, std::nullopt, script.ask()), 0U);
    EXPECT_EQ(script.asked, 0U);
}

} // namespace
} // namespace kiv
