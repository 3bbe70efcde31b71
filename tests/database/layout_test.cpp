#include "database/layout.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(Layout, SplitsHeaderLinesIntoNameAndId) {
    struct Case {
        std::string_view line, name, id;
    };
    const Case cases[] = {
        {"#Demo Game#SLUS-00000", "Demo Game", "SLUS-00000"},
        {"#Demo#", "Demo", ""},
        {"#Demo", "Demo", ""},
        {"#A#B#C", "A", "B#C"},
        {"##SLUS-00000", "", "SLUS-00000"},
        {"#", "", ""},
        {"###", "", "#"},
    };
    for (const Case& c : cases) {
        const GameKey header = splitHeader(c.line);
        EXPECT_EQ(header.name, c.name) << c.line;
        EXPECT_EQ(header.id, c.id) << c.line;
    }
    EXPECT_EQ(gameKey("#Demo"), "Demo#");
    EXPECT_EQ(gameKey("#A#B#C"), "A#B#C");
}

TEST(Layout, FindsAGameByItsWholeHeaderLine) {
    struct Case {
        std::string_view text, key;
        std::size_t expected;
    };
    const Case cases[] = {
        // The key "Demo#" inside "#Demo#SLUS-00000" is not that game's header.
        {"#Demo#SLUS-00000\r\n\"a\r\n#Demo#\r\n", "Demo#", 22},
        // Nor is "#" + key inside a cheat line, or a line that only begins with it.
        {"\"x #Demo#\r\n#Demo#\r\n", "Demo#", 11},
        {"#Demo#SL\r\n", "Demo#S", npos},
        // A header written without its second "#" belongs to the key with an empty ID, whichever
        // form comes first.
        {"#Demo\r\n#Demo#\r\n", "Demo#", 0},
        {"#Demo#\r\n#Demo\r\n", "Demo#", 0},
        {"#A#B\r\n#A#\r\n", "A#", 6},
        // Two games with one key: the first.
        {"#X#1\r\n\"a\r\n#X#1\r\n", "X#1", 0},
        // Letter case counts; a last line without CR LF is no header line.
        {"#demo#\r\n", "Demo#", npos},
        {"\"a\r\n#Demo#", "Demo#", npos},
        {"", "Demo#", npos},
        // A key that holds a line end is no one line: it does not find the game before it.
        {"#A\r\n#B#\r\n", "A\r\n#B#", npos},
        {"#A#1\r\n#B#\r\n", "A#1\r\n#B#", npos},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findGameBlock(c.text, c.key), c.expected) << c.text;
    }
}

TEST(Layout, EndsABlockAtTheNextHeaderTheClosingLineOrTheLastLineEnd) {
    struct Case {
        std::string_view text, block;
    };
    const Case cases[] = {
        {"#A#\r\n\"a\r\n#B#\r\n", "#A#\r\n\"a\r\n"},
        {"#A#\r\n", "#A#\r\n"},
        {"#A#\r\n\"a\r\n.END\r\n", "#A#\r\n\"a\r\n"},
        // A ".end" comment inside the text is an ordinary line of the block.
        {"#A#\r\n.end\r\n\"b\r\n.end\r\n", "#A#\r\n.end\r\n\"b\r\n"},
        {"#A#\r\n\"a\r\n\"unterminated", "#A#\r\n\"a\r\n"},
        {"#A#\r\n\"a\r\n#B", "#A#\r\n\"a\r\n"},
        // Lone CR and LF do not end lines.
        {"#A#\r\n\"a\n#B#\r\n", "#A#\r\n\"a\n#B#\r\n"},
        {"#A#\r\n\"a\r#B#\r\n", "#A#\r\n\"a\r#B#\r\n"},
        {"#A#", "#A#"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text.substr(0, blockEnd(c.text, 0)), c.block) << c.text;
    }
}

TEST(Layout, TellsAClosedTextAndClosesAnOpenOne) {
    struct Case {
        std::string text;
        bool closed;
        std::string afterClosing;
    };
    const Case cases[] = {
        {"#A#\r\n.end\r\n", true, "#A#\r\n.end\r\n"},
        {"#A#\r\n.END\r\n", true, "#A#\r\n.END\r\n"},
        {".end\r\n", true, ".end\r\n"},
        {"#A#\r\n", false, "#A#\r\n.end\r\n"},
        {"#A#\r\n\"a", false, "#A#\r\n\"a\r\n.end\r\n"},
        {"", false, ".end\r\n"},
        {"x.end\r\n", false, "x.end\r\n.end\r\n"},
        {"#A#\n.end\r\n", false, "#A#\n.end\r\n.end\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isClosed(c.text), c.closed) << c.text;
        std::string text = c.text;
        closeText(text);
        EXPECT_EQ(text, c.afterClosing) << c.text;
        closeText(text);
        EXPECT_EQ(text, c.afterClosing) << "closed twice: " << c.text;
    }
}

TEST(Layout, CompletesALastClosingLineWithoutItsLineEnd) {
    const std::pair<std::string, std::string> cases[] = {
        {"#A#\r\n.End", "#A#\r\n.End\r\n"},     {".end", ".end\r\n"},
        {"#A#\r\n.ends", "#A#\r\n.ends"},       {"#A#\r\nx.end", "#A#\r\nx.end"},
        {"#A#\r\n.end\r\n", "#A#\r\n.end\r\n"},
    };
    for (auto [text, expected] : cases) {
        completeClosingLine(text);
        EXPECT_EQ(text, expected);
    }
}

} // namespace
} // namespace kiv
