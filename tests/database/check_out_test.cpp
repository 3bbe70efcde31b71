/*
 * Checks how a document takes the block of one game out into an editable copy, lists its cheats
 * and puts the copy back. fillCheats looks for the game's key: a known game fills the copy, an
 * unknown one gets a new header in the text and an empty copy. An edited copy returns to the text
 * through checkIn or the next fillCheats, provided markChanged was called before. The place of new
 * headers is also compared with a simple walk on random databases.
 */
#include "base/text_case.h"
#include "database/document.h"
#include "database/layout.h"
#include "random_database.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using Names = std::vector<std::string>;

TEST(CheckOut, CopiesTheBlockAndListsItsCheatsUnderTheirListedNames) {
    Document document;
    document.loadText("lead\r\n#Demo#SLUS-00000\r\n\"Plain\\Level\r\n80010000 0001\r\n\" Blank first\r\n"
                      ".comment\r\n&Group\r\n$0001 One\r\n\xA7N Infinite Energy\r\n\xA7X\r\n\xA7R   \r\n"
                      "\"Not a cheat of Demo\r\n#Other#\r\n\"o\r\n.end\r\n");
    // The last line of the block above belongs to Demo: only "#" lines end a block.
    const std::string before = document.text();
    std::vector<std::string> progress;
    const CheckOut out =
        document.fillCheats("Demo#SLUS-00000", 2, [&](const std::string& t) { progress.push_back(t); });
    // Lines that start with a quote, "&" or byte A7 give a name; code, comment and "$" lines do
    // not. The letter behind A7 is dropped when a name follows, so "N Infinite Energy" becomes
    // "Infinite Energy", but it is the name itself when nothing or only blanks follow, as with "X"
    // and "R".
    const Names expected = {"Plain\\Level",       " Blank first", "Group", "Infinite Energy", "X", "R",
                            "Not a cheat of Demo"};
    EXPECT_TRUE(out.existed);
    EXPECT_EQ(out.cheats, expected);
    EXPECT_EQ(document.listCheats(), expected);
    EXPECT_EQ(progress.size(), expected.size());
    EXPECT_EQ(progress.back(), "Reading cheat 7");
    EXPECT_EQ(document.selectedGame(), "Demo#SLUS-00000");
    // The leading line "lead" with its CR LF takes 6 bytes, so the block starts at offset 6 and
    // runs up to the next header.
    EXPECT_EQ(document.gameCopy(), before.substr(6, before.find("#Other") - 6));
    EXPECT_EQ(document.text(), before);

    // The last game of a closed text ends with its own last line, not with the closing line.
    document.fillCheats("Other#", 2);
    EXPECT_EQ(document.gameCopy(), "#Other#\r\n\"o\r\n");
    EXPECT_EQ(document.text(), before);
    EXPECT_FALSE(document.modified());
}

TEST(CheckOut, PlacesANewGamesHeaderAtItsAlphabeticalPlace) {
    struct Case {
        std::string text;
        std::string key;
        // The number of games listed before the call. It becomes the new game's row when no listed
        // game comes after it.
        std::size_t listRows;
        std::string expected;
        std::size_t newGameRow;
    };
    const Case cases[] = {
        // "doom#" against the piece "doom ": "#" (35) is greater than the blank (32).
        {"#Doom 2#SLUS-00000\r\n", "Doom#", 1, "#Doom 2#SLUS-00000\r\n#Doom#\r\n", 1},
        {"#Doom-X#\r\n", "Doom#", 1, "#Doom#\r\n#Doom-X#\r\n", 0},
        {"#A#\r\n\"a\r\n.end\r\n", "Zoo#", 1, "#A#\r\n\"a\r\n#Zoo#\r\n.end\r\n", 1},
        {"#B#\r\n.end\r\n", "a#", 1, "#a#\r\n#B#\r\n.end\r\n", 0},
        {"lead\r\n#B#\r\n", "A#", 1, "lead\r\n#A#\r\n#B#\r\n", 0},
        {"#A#\r\n#C#\r\n#E#\r\n", "d#", 3, "#A#\r\n#C#\r\n#d#\r\n#E#\r\n", 2},
        // Equal is not smaller: the new game goes behind one whose header starts with its key.
        {"#B#\r\n", "b#", 1, "#B#\r\n#b#\r\n", 1},
        {"#Ab#1\r\n#B#\r\n", "A", 2, "#Ab#1\r\n#A\r\n#B#\r\n", 1},
        // A last line without CR LF gets one before the header goes behind it.
        {"#A#\r\n\"x", "B#", 1, "#A#\r\n\"x\r\n#B#\r\n", 1},
        {"", "A#", 0, "#A#\r\n", 0},
        {".end\r\n", "A#", 0, "#A#\r\n.end\r\n", 0},
        // A key with a lone CR is compared with the header's line end.
        {"#A\r\nz#\r\n", "A\r\x01#", 1, "#A\r\x01#\r\n#A\r\nz#\r\n", 0},
    };
    for (const Case& c : cases) {
        Document document;
        document.loadText(c.text);
        // Puts text into the copy without marking it as changed. It must neither reach the
        // document's text nor survive in the copy of the new game.
        document.replaceInCopy(0, document.gameCopy().size(), "stale");
        const CheckOut out = document.fillCheats(c.key, c.listRows);
        EXPECT_FALSE(out.existed) << c.key;
        EXPECT_EQ(document.text(), c.expected) << c.key;
        EXPECT_EQ(document.newGameRow(), c.newGameRow) << c.key;
        EXPECT_TRUE(document.gameCopy().empty()) << c.key;
        EXPECT_EQ(document.selectedGame(), c.key);
    }
}

// The place of a new game's header found by the obvious walk over every CR LF + "#".
std::pair<std::string, std::size_t> literalNewGame(std::string text, const std::string& key, std::size_t listRows) {
    const std::string k = toLower(key);
    const std::string header = "#" + key + "\r\n";
    std::size_t index = 0;
    // A header at the very start has no CR LF before it, so the search below would miss it.
    if (text.starts_with("#")) {
        if (k < toLower(text.substr(1, k.size()))) {
            return {header + text, 0};
        }
        index = 1;
    }
    for (std::size_t p = text.find("\r\n#"); p != npos; p = text.find("\r\n#", p + 1), ++index) {
        // The offset p + 3 skips CR, LF and "#". Only as many characters as the key has are
        // compared, so a header that merely starts with the key counts as equal and is passed.
        if (k < toLower(text.substr(p + 3, k.size()))) {
            return {text.insert(p + 2, header), index};
        }
    }
    if (isClosed(text)) {
        // The closing line with its CR LF is 6 bytes long and has to stay last, so the header goes
        // in front of it.
        return {text.insert(text.size() - 6, header), listRows};
    }
    endLastLine(text);
    return {text + header, listRows};
}

TEST(CheckOut, PlacesNewGamesAsTheLiteralWalkDoesOnRandomDatabases) {
    const std::string keys[] = {"Doom#", "doom#SLUS-00000", "Doom 2#", "Do#", "#", "A#", "\xE4pfel#", "Zzz#", "Doom"};
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        const std::string text = test::randomDatabase(seed);
        for (const std::string& key : keys) {
            // A key that already has a block would be checked out instead of inserted, and the
            // walk has no answer for that.
            if (findGameBlock(text, key) != npos) {
                continue;
            }
            const std::size_t rows = listGames(text, "").rows.size();
            Document document;
            document.loadText(text);
            document.fillCheats(key, rows);
            const auto [expected, index] = literalNewGame(text, key, rows);
            ASSERT_EQ(document.text(), expected) << "seed " << seed << ", key " << key;
            ASSERT_EQ(document.newGameRow(), index) << "seed " << seed << ", key " << key;
        }
    }
}

// Starts each test with the middle one of three games checked out, so that a block put back
// wrongly shows on either side of it.
class CheckIn : public ::testing::Test {
protected:
    void SetUp() override {
        document.loadText(text);
        document.fillCheats("B#2", 2);
    }
    const std::string text = "#A#1\r\n\"a\r\n#B#2\r\n\"b\r\n#C#3\r\n.end\r\n";
    Document document;
};

TEST_F(CheckIn, PutsTheEditedCopyBackInPlace) {
    document.replaceInCopy(0, document.gameCopy().size(), "#B#2\r\n\"b\r\n\"new\r\n");
    document.markChanged();
    // Choosing another game puts the edited copy of B back first, then takes out the block of A.
    document.fillCheats("A#1", 2);
    EXPECT_EQ(document.text(), "#A#1\r\n\"a\r\n#B#2\r\n\"b\r\n\"new\r\n#C#3\r\n.end\r\n");
    EXPECT_EQ(document.gameCopy(), "#A#1\r\n\"a\r\n");
    EXPECT_TRUE(document.modified());
}

TEST_F(CheckIn, DoesNothingWhenNothingWasEdited) {
    // The copy differs from the text, but without markChanged it is dropped when the next game is
    // chosen.
    document.replaceInCopy(0, document.gameCopy().size(), "#B#2\r\n\"changed without the flag\r\n");
    document.fillCheats("C#3", 2);
    EXPECT_EQ(document.text(), text);
    EXPECT_FALSE(document.modified());
}

TEST_F(CheckIn, KeepsABlockWhoseGameVanishedAtTheStart) {
    // Removes B from the text while its copy is still held, so checkIn finds no block to replace.
    // The copy then goes in front of the whole text, not to its alphabetical place.
    document.replaceText(0, document.text().size(), "#A#1\r\n.end\r\n");
    document.replaceInCopy(0, document.gameCopy().size(), "#B#2\r\n\"b\r\n");
    document.markChanged();
    document.checkIn();
    EXPECT_EQ(document.text(), "#B#2\r\n\"b\r\n#A#1\r\n.end\r\n");
}

TEST_F(CheckIn, NeverGluesTheNextGameToAnEditedLastLine) {
    document.replaceInCopy(0, document.gameCopy().size(), "#B#2\r\n\"b edited");
    document.markChanged();
    document.checkIn();
    EXPECT_EQ(document.text(), "#A#1\r\n\"a\r\n#B#2\r\n\"b edited\r\n#C#3\r\n.end\r\n");
    // Without the added CR LF, "#C#3" would continue the line of the cheat and the list would lose
    // a game.
    EXPECT_EQ(listGames(document.text(), "").rows.size(), 3U);
}

} // namespace
} // namespace kiv
