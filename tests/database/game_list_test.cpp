#include "database/document.h"
#include "database/game_list.h"
#include "edit_game.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

std::vector<std::string> keysOf(const GameListing& listing) {
    std::vector<std::string> keys;
    for (const GameRow& row : listing.rows) {
        keys.push_back(row.key());
    }
    return keys;
}

using Keys = std::vector<std::string>;

TEST(GameList, FiltersByRegionAndFindTextOverTheWholeHeaderLine) {
    const std::string text = "#Demo Game#SLUS-00000\r\n\"Cheat\r\n#Virus-Z#SLES-00000\r\n#Jap#SLPS-01234\r\n.end\r\n";
    struct Case {
        std::string_view filter;
        Keys keys;
        std::string tooltip;
    };
    const Case cases[] = {
        // "us-" in the name Virus-Z matches the NTSC filter.
        {kRegionFilters[0], {"Demo Game#SLUS-00000", "Virus-Z#SLES-00000"}, "2 of 3 games listed"},
        {kRegionFilters[1], {"Virus-Z#SLES-00000"}, "1 of 3 games listed"},
        {kRegionFilters[2], {"Jap#SLPS-01234"}, "1 of 3 games listed"},
        {kRegionFilters[3], {"Demo Game#SLUS-00000", "Virus-Z#SLES-00000", "Jap#SLPS-01234"}, "3 games listed"},
        {"game#slus", {"Demo Game#SLUS-00000"}, "1 of 3 games listed"},
        {"#", {"Demo Game#SLUS-00000", "Virus-Z#SLES-00000", "Jap#SLPS-01234"}, "3 games listed"},
        {"cheat", {}, "0 of 3 games listed"},
    };
    for (const Case& c : cases) {
        const GameListing listing = listGames(text, c.filter);
        EXPECT_EQ(keysOf(listing), c.keys) << c.filter;
        EXPECT_EQ(listing.tooltip(), c.tooltip) << c.filter;
    }
}

TEST(GameList, ListsOnlyHeaderLinesEndedByCrLf) {
    struct Case {
        std::string_view text;
        Keys keys;
    };
    const Case cases[] = {
        {"#A#1\r\n#B#2", {"A#1"}},
        {"#A#1\n#B#2\n", {}},
        {"#A#1\r#B#2\r\n", {"A#1\r#B#2"}},
        {"lead\r\n#A\r\n \"#B#\r\n", {"A#"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysOf(listGames(c.text, "")), c.keys) << c.text;
    }
    EXPECT_EQ(listGames("", "").tooltip(), "0 games listed");
}

TEST(GameList, ReportsEachGameReadAndFillingChecksTheEditedGameIn) {
    Document document;
    document.dbcontent = "#A#\r\n\"a\r\n#B#\r\n";
    test::editGame(document, "A#", "\"edited");
    std::vector<std::string> progress;
    const GameListing listing = document.FillGames("", [&](const std::string& text) { progress.push_back(text); });
    EXPECT_EQ(listing.rows.size(), 2U);
    EXPECT_EQ(document.dbcontent, "#A#\r\n\"a\r\n\"edited\r\n#B#\r\n");
    EXPECT_TRUE(document.gamecontent.empty());
    EXPECT_EQ(document.selectedgame, "A#");
    EXPECT_EQ(progress, (std::vector<std::string>{"Updating game A#", "Reading game 1", "Reading game 2"}));
}

} // namespace
} // namespace kiv
