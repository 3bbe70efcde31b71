/*
 * Stores cheats for several games at once with storeImportedGames and holds the result against
 * storeImportedCheats called for one game after the other. The random test builds a text and a
 * list of imports, runs both ways on two documents loaded alike and compares text, modified flag
 * and cheat count. Two fixed cases then pin what the comparison leaves open: the reported game
 * lists, an edited copy that must not get lost, and the import as a single undo step.
 */
#include "database/games_store.h"

#include <gtest/gtest.h>

#include <random>

namespace kiv {
namespace {

// Random databases of header lines that test every rule of finding and placing a game: repeated and
// prefix keys, names that differ in letter case only, empty IDs with and without the second "#",
// leading lines, unsorted games, with and without the closing line.
std::string randomText(std::mt19937& random) {
    static const std::vector<std::string> headers = {
        "#Alpha#SLUS-00001", "#alpha#SLUS-00001", "#Alpha#SLUS-0000",      "#Beta#", "#Beta",
        "#Gamma#SLES-00002", "#Zed#SLPS-00003",   "#\xC9t\xE9#SLUS-00004", "#A#B#C", "#Alpha#SLUS-00001",
    };
    std::string text = random() % 3 == 0 ? "leading line\r\n" : "";
    for (int n = static_cast<int>(random() % 7); n > 0; --n) {
        text += headers[random() % headers.size()] + "\r\n";
        for (int c = static_cast<int>(random() % 3); c > 0; --c) {
            text += "\"Cheat " + std::to_string(random() % 4) + "\r\n80000000 000" + std::to_string(c) + "\r\n";
        }
    }
    if (random() % 2) {
        text += random() % 2 ? ".end\r\n" : ".END\r\n";
    }
    return text;
}

// Up to five imports of up to three cheats each. Some targets are games the random text may hold,
// others are new to it, and a target can come twice, so a later import may meet a game that an
// earlier one created. An import without cheats and cheats without a name occur too.
std::vector<GameImport> randomImports(std::mt19937& random) {
    static const std::vector<ImportTarget> targets = {
        {"Alpha", "SLUS-00001"}, {"alpha", "SLUS-00001"}, {"Beta", ""}, {"Gamma", "SLES-00002"},     {"Aardvark", "X"},
        {"Mid", "SLUS-00005"},   {"mid", "SLUS-00005"},   {"Zz", ""},   {"\xE9t\xE9", "SLUS-00004"}, {"A", "B#C"},
    };
    std::vector<GameImport> imports;
    for (int n = static_cast<int>(random() % 6); n > 0; --n) {
        GameImport import{targets[random() % targets.size()], {}};
        for (int c = static_cast<int>(random() % 4); c > 0; --c) {
            import.cheats.push_back(
                {random() % 5 == 0 ? "" : "Cheat " + std::to_string(random() % 4), "80000002 0001\r\n"});
        }
        imports.push_back(std::move(import));
    }
    return imports;
}

TEST(GamesStore, EndsAsStoringEachGameInTurn) {
    // The fixed seed gives the same rounds in each run, so a failing one can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random);
        const std::vector<GameImport> imports = randomImports(random);
        Document inTurn;
        Document atOnce;
        inTurn.loadText(text);
        atOnce.loadText(text);
        std::size_t cheats = 0;
        for (const GameImport& import : imports) {
            // stored lists the cheats that were taken, so its size leaves out those that were
            // refused; the sum must match result.cheats.
            cheats += storeImportedCheats(inTurn, import.target, import.cheats, 0).stored.size();
        }
        // Cheats can still be in the copy of the last game. They have to reach the text before it
        // is compared, as storeImportedGames leaves no copy behind.
        inTurn.checkIn();
        const GamesStoreResult result = storeImportedGames(atOnce, imports);
        SCOPED_TRACE(text);
        EXPECT_EQ(atOnce.text(), inTurn.text());
        EXPECT_EQ(atOnce.modified(), inTurn.modified());
        EXPECT_EQ(result.cheats, cheats);
        EXPECT_TRUE(atOnce.gameCopy().empty());
        // EXPECT lets the round go on, so one failing text reports all its differences; the rounds
        // after it are skipped.
        if (HasFailure()) {
            return;
        }
    }
}

TEST(GamesStore, ChecksTheEditedGameInFirstAndReportsTheGames) {
    Document document;
    document.loadText("#Beta#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n.end\r\n");
    document.fillCheats("Beta#SLUS-00002", 1);
    document.replaceInCopy(document.gameCopy().size(), 0, "\"Edited\r\n80000000 0001\r\n");
    document.markChanged();
    const GamesStoreResult result = storeImportedGames(
        document, {{{"Gamma", "SLUS-00003"}, {{"New", "80000000 0002\r\n"}}},
                   {{"Alpha", "SLUS-00001"}, {{"New", "80000000 0003\r\n"}}},
                   {{"Beta", "SLUS-00002"}, {{"Old", "80000000 0004\r\n"}, {"", "80000000 0005\r\n"}}}});
    // New games are placed in key order, Alpha before Beta and Gamma behind it, whatever the order
    // of the import. Old keeps its place and gets the codes 0004 instead of 0000, and the edit
    // made in the copy follows it.
    EXPECT_EQ(document.text(), "#Alpha#SLUS-00001\r\n\"New\r\n80000000 0003\r\n"
                               "#Beta#SLUS-00002\r\n\"Old\r\n80000000 0004\r\n\"Edited\r\n80000000 0001\r\n"
                               "#Gamma#SLUS-00003\r\n\"New\r\n80000000 0002\r\n.end\r\n");
    // One cheat each for Gamma, Alpha and Beta: Beta's second cheat has no name and is not stored.
    EXPECT_EQ(result.cheats, 3u);
    // The reported keys follow the import, not the text.
    EXPECT_EQ(result.games, (std::vector<std::string>{"Gamma#SLUS-00003", "Alpha#SLUS-00001", "Beta#SLUS-00002"}));
    EXPECT_EQ(result.newGames, (std::vector<std::string>{"Gamma#SLUS-00003", "Alpha#SLUS-00001"}));
}

// The import adds the game Alpha and changes a cheat of Beta. A single undo must take back both,
// and the modified flag with them.
TEST(GamesStore, IsOneStepOfTheHistory) {
    const std::string text = "#Beta#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n.end\r\n";
    Document document;
    document.loadText(text);
    storeImportedGames(document, {{{"Alpha", "SLUS-00001"}, {{"New", "80000000 0003\r\n"}}},
                                  {{"Beta", "SLUS-00002"}, {{"Old", "80000000 0004\r\n"}}}});
    const std::string imported = document.text();
    const std::optional<ShownStep> undone = document.undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->name.text(), "Import Cheat Files");
    EXPECT_EQ(document.text(), text);
    EXPECT_FALSE(document.modified());
    const std::optional<ShownStep> redone = document.redo();
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->place.gameKey, "Alpha#SLUS-00001");
    EXPECT_EQ(document.text(), imported);
}

} // namespace
} // namespace kiv
