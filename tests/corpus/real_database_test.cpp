// The database rules on the real lists: 4,215 games, one of 4,377 cheats, names shared by the discs of a
// set, and the same games once more with comment and extension lines added.

#include "corpus_files.h"
#include "database/check_workers.h"
#include "database/document.h"
#include "database/lint.h"
#include "database/literal_sort.h"
#include "database/search_walk.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kiv {
namespace {

using test::corpusFile;
using test::corpusPath;

TEST(RealDatabase, CheckWorkersGiveTheResultOfOne) {
    test::expectSameForAnyWorkers(corpusFile("real-codelist-ext.inf"), "corpus");
}

TEST(RealDatabase, MergeTakesOverEveryDifferingGame) {
    Document document;
    const std::string extended = corpusFile("real-codelist-ext.inf");
    ASSERT_TRUE(document.load(corpusPath("real-codelist.inf")).ok);
    // The same games with comment and extension lines added: every game is replaced in place.
    EXPECT_TRUE(document.mergeDatabase(extended));
    // Equal to the whole extended list, so the games also keep their places. Merging it again then
    // finds nothing to change and returns false.
    EXPECT_EQ(document.text(), extended);
    EXPECT_FALSE(document.mergeDatabase(extended));
}

TEST(RealDatabase, SaveWritesItBackByteForByte) {
    test::TempDirectory dir;
    for (const char* name : {"real-codelist.inf", "real-codelist-ext.inf"}) {
        Document document;
        ASSERT_TRUE(document.load(corpusPath(name)).ok);
        document.fillGames("");
        // Selecting this game takes a copy of its block, so saving has to put the copy back
        // without altering a byte.
        EXPECT_EQ(document.fillCheats("Megami Ibunroku Persona: Be Your True Mind (Japan)#SLPS-00500", 0).cheats.size(),
                  4377U);
        ASSERT_TRUE(document.saveDatabase(dir / name).saved());
        EXPECT_EQ(test::TempDirectory::read(dir / name), corpusFile(name)) << name;
    }
}

TEST(RealDatabase, LintFindsOnlyTheRulesOfTheirCodes) {
    const LintReport lint = lintDatabase(corpusFile("real-codelist-ext.inf"));
    EXPECT_EQ(lint.games, 4215U);
    // The assertion ends the test at the first finding of another rule, so a broken rule does not
    // flood the output.
    for (const LintFinding& finding : lint.findings) {
        ASSERT_TRUE(finding.rule == LintRule::SameCodes || finding.rule == LintRule::ConflictingCodes)
            << lintRuleName(finding.rule) << " " << finding.key << " " << finding.listedName;
    }
}

TEST(RealDatabase, SortMatchesTheLiteralInsertion) {
    std::string text = corpusFile("real-codelist-chtdb-order.inf");
    // The literal sort is slow: a few hundred games are enough.
    std::size_t cut = 0;
    // Each search starts one past the last hit, so after 401 hits cut is the CR LF before a
    // header; a header at the very start is not counted, having none before it.
    for (int games = 0; games <= 400 && cut != std::string::npos; ++games) {
        cut = text.find("\r\n#", cut + 1);
    }
    // The two bytes kept are that CR LF, so the last game ends with a complete line.
    text.resize(cut + 2);
    Document document;
    document.loadText(text);
    EXPECT_TRUE(document.sortGames());
    EXPECT_EQ(document.text(), test::literalSortGames(text));
}

TEST(RealDatabase, SortGivesOneOrderForTheSameGamesInAnyOrder) {
    Document first, second;
    first.loadText(corpusFile("real-codelist.inf"));
    second.loadText(corpusFile("real-codelist-chtdb-order.inf"));
    // Equal texts would make the comparison after sorting meaningless.
    ASSERT_NE(first.text(), second.text());
    first.sortGames();
    second.sortGames();
    EXPECT_EQ(first.text(), second.text());
    // The comparison above would also hold if sorting dropped the same bytes from both, so the
    // size is checked against the source.
    EXPECT_EQ(first.text().size(), corpusFile("real-codelist.inf").size());
}

TEST(RealDatabase, SearchFindsWhatAWalkOverEveryLineFinds) {
    const std::string text = corpusFile("real-codelist-ext.inf");
    // A fixed seed makes the random choices the same on each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (const SearchQuery& q :
         {test::query("infinite"), test::query("level\\"), test::query("SURE"),
          test::query("0A12", SearchQuery::In::Codes), test::query("800F 0", SearchQuery::In::Codes)}) {
        const std::vector<SearchHit> expected = test::walkEveryLine(text, q);
        // A query without hits would let a search that finds nothing pass.
        EXPECT_FALSE(expected.empty()) << q.text;
        // The same printed hits are expected from the whole text, from the text fed in pieces and
        // from the text searched in parts.
        EXPECT_EQ(test::printed(searchCheats(text, q)), test::printed(expected)) << q.text;
        EXPECT_EQ(test::printed(test::fedInPieces(text, q, random)), test::printed(expected)) << q.text;
        EXPECT_EQ(test::printed(test::inParts(text, q, 4096, 4)), test::printed(expected)) << q.text;
    }
}

} // namespace
} // namespace kiv
