/*
 * Checks that listing games gives the right rows, whether from a text in memory, from a file read
 * in chunks, or through a document that has a game checked out. The in-memory listing is tested
 * against written-out rows first and then serves as the yardstick for the chunked one, over random
 * databases. The last test follows fillGames, which checks the edited game in before it reads the
 * rows.
 */
#include "database/document.h"
#include "database/game_list.h"
#include "edit_game.h"
#include "random_database.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// The filter ignores case and may span the name and the id, as "game#slus" does in "#Demo
// Game#SLUS-00000", but it doesn't look at cheat lines. The tooltip gives the total only when the
// filter hides a game.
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
    // "#B#2" lacks its line end and is left out; a lone CR or LF ends no line, so "#B#2" in the
    // third text is part of the first header. "#A" without a second "#" gets one in its key, and a
    // header must start its line, which ` "#B#` does not.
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

// Hands one text over in chunks of 1 to 7 bytes, so that chunks end at every place in a line, also
// between the CR and the LF of a line end.
class ChunkedText final : public FileSystem {
public:
    explicit ChunkedText(std::string text) : text_(std::move(text)) {}
    ReadResult readInChunks(const std::filesystem::path&, const std::function<void(std::string_view)>& take) override {
        std::string_view rest = text_;
        // The sizes run 1, 2, up to 7 and then 1 again, since 7 % 7 + 1 is 1.
        for (std::size_t size = 1; !rest.empty(); size = size % 7 + 1) {
            take(rest.substr(0, size));
            // substr cuts an overlong size to what is left, but remove_prefix doesn't: with 2
            // bytes left and a size of 5 it would be undefined without the min.
            rest.remove_prefix(std::min(size, rest.size()));
        }
        return {true, {}, {}};
    }
    ReadResult readWholeFile(const std::filesystem::path&) override { return {true, text_, {}}; }
    ReadResult readStart(const std::filesystem::path&, std::size_t) override { return {}; }
    WriteResult replaceFile(const std::filesystem::path&, std::string_view) override { return {}; }
    bool renameFile(const std::filesystem::path&, const std::filesystem::path&, std::string&) override { return false; }
    std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path&) override { return text_.size(); }

private:
    std::string text_;
};

// Joins name and id as GameRow::key() does, so that both listings can be compared. The parts are
// copied within the callback, so the keys don't depend on a chunk that is gone later.
Keys keysOfFile(FileSystem& fs, const std::filesystem::path& path, std::string_view filter) {
    Keys keys;
    const ReadResult read = listGamesOfFile(fs, path, filter, [&](const GameKey& row) {
        keys.push_back(std::string(row.name) + "#" + std::string(row.id));
    });
    EXPECT_TRUE(read.ok) << read.error;
    return keys;
}

TEST(GameList, AFileReadInChunksListsTheRowsOfItsWholeText) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const std::string text = test::randomDatabase(seed);
        ChunkedText fs(text);
        for (std::string_view filter : {"", "us-", "#"}) {
            ASSERT_EQ(keysOfFile(fs, "db.inf", filter), keysOf(listGames(text, filter))) << "seed " << seed;
        }
    }
    // A real file of several chunks of the file layer, with a line as long as a chunk.
    std::string text = "#Long#" + std::string(300000, 'x') + "\r\n";
    for (std::uint32_t seed = 1; text.size() < 1500000; ++seed) {
        text += test::randomDatabase(seed, 400);
    }
    test::TempDirectory folder;
    const std::filesystem::path file = folder.write("db.inf", text);
    EXPECT_EQ(keysOfFile(realFileSystem(), file, ""), keysOf(listGames(text, "")));
    Keys none;
    const ReadResult missing = listGamesOfFile(realFileSystem(), folder / "missing.inf", "",
                                               [&](const GameKey& row) { none.emplace_back(row.name); });
    // A file that can't be opened must be told apart from one without games, which also gives no
    // rows.
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
}

TEST(GameList, ReportsEachGameReadAndFillingChecksTheEditedGameIn) {
    Document document;
    document.loadText("#A#\r\n\"a\r\n#B#\r\n");
    test::editGame(document, "A#", "\"edited");
    std::vector<std::string> progress;
    const GameListing listing = document.fillGames("", [&](const std::string& text) { progress.push_back(text); });
    EXPECT_EQ(listing.rows.size(), 2U);
    // The added line goes to the end of game A's block, in front of the next header.
    EXPECT_EQ(document.text(), "#A#\r\n\"a\r\n\"edited\r\n#B#\r\n");
    EXPECT_TRUE(document.gameCopy().empty());
    // Checking in empties the copy, but the game stays selected.
    EXPECT_EQ(document.selectedGame(), "A#");
    // The check-in is reported first because the rows are read from the updated text.
    EXPECT_EQ(progress, (std::vector<std::string>{"Updating game A#", "Reading game 1", "Reading game 2"}));
}

} // namespace
} // namespace kiv
