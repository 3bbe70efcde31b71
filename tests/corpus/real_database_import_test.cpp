/*
 * Stores 300 cheats read from a generated HTML table into one game of a real list, once as a batch
 * and once through an addCheat call for each, and compares the two texts byte for byte. Both
 * documents load the same list and are checked in before the comparison, because edits sit in the
 * selected game's copy until then. The untouched text is kept aside to show that the bytes around
 * the game's block stay as they were.
 */
#include "corpus_files.h"
#include "database/cheat_edits.h"
#include "database/import_store.h"
#include "database/layout.h"
#include "interchange/page/html_import.h"
#include "interchange/page/import_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kiv {
namespace {

// An import into a game of a real database changes that game's block only, and ends exactly as storing
// the page's cheats one by one does.
TEST(RealDatabaseImport, ChangesOnlyTheGameAndMatchesStoringOneByOne) {
    const std::filesystem::path corpus = test::corpusPath("real-codelist.inf");
    Document batch, oneByOne;
    ASSERT_TRUE(batch.load(corpus).ok);
    ASSERT_TRUE(oneByOne.load(corpus).ok);
    const std::string original = batch.text();
    const GameListing games = batch.fillGames("");
    ASSERT_GT(games.rows.size(), 100u);
    const GameRow& game = games.rows[games.rows.size() / 2];
    batch.fillCheats(game.key(), games.rows.size());
    const std::vector<std::string> existing = batch.listCheats();

    std::string page = "<table>";
    for (std::size_t i = 0; i < 300; ++i) {
        // Rows 0, 3 and 6 take existing names 0, 1 and 2 while there are enough, and so replace
        // entries. The others repeat after 250: rows 1 and 251 are both "Imported 1", so the page
        // also overwrites its own cheats.
        const std::string name =
            i % 3 == 0 && i / 3 < existing.size() ? existing[i / 3] : "Imported " + std::to_string(i % 250);
        page += "<tr><td>" + std::to_string(i) + "</td><td>" + name + "</td><td>8001" + std::to_string(1000 + i) +
                " 0001<br>D0012345 FFFF</td></tr>";
    }
    const std::vector<Cheat> cheats = readPageCheats(page, "", false);
    ASSERT_EQ(cheats.size(), 300u);
    const ImportSettings settings{game.name, "", game.id, false};
    storeImportedCheats(batch, importTargetOf(settings), cheats, games.rows.size());
    for (const Cheat& cheat : cheats) {
        Cheat record;
        record.description = cheat.description;
        record.codes = cheat.codes;
        addCheat(oneByOne, {game.key(), cheat.description, game.name, game.id, record}, games.rows.size());
    }
    batch.checkIn();
    oneByOne.checkIn();
    EXPECT_TRUE(batch.text() == oneByOne.text());

    const std::size_t start = findGameBlock(original, game.key());
    const std::size_t end = blockEnd(original, start);
    const std::size_t tail = original.size() - end;
    // Makes the unsigned subtraction below valid and rules out that head and tail overlap.
    ASSERT_GT(batch.text().size(), start + tail);
    EXPECT_TRUE(std::string_view(batch.text()).substr(0, start) == std::string_view(original).substr(0, start));
    EXPECT_TRUE(std::string_view(batch.text()).substr(batch.text().size() - tail) ==
                std::string_view(original).substr(end));
}

} // namespace
} // namespace kiv
