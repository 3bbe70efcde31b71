// The side-by-side alignment of two blocks: the rows of small cases, and on random pairs of every size
// that each side's lines come once and in order, beside equal lines only where the row says so.

#include "database/line_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kiv {
namespace {

// "a|b|c" as lines; the empty text as no lines.
std::vector<std::string_view> linesOf(const std::string& text, std::vector<std::string>& store) {
    store.clear();
    if (!text.empty()) {
        for (std::size_t start = 0;;) {
            const std::size_t bar = text.find('|', start);
            store.push_back(text.substr(start, bar - start));
            if (bar == std::string::npos) {
                break;
            }
            start = bar + 1;
        }
    }
    return {store.begin(), store.end()};
}

// One character per row: = same, ~ changed, < left only, > right only.
std::string shapeOf(const std::vector<LineDiffRow>& rows) {
    std::string shape;
    for (const LineDiffRow& row : rows) {
        shape.push_back("=~<>"[static_cast<int>(row.kind)]);
    }
    return shape;
}

// Every line of each side once, in order, and the row kinds true to the lines they join.
::testing::AssertionResult rowsKeepEveryLine(const std::vector<std::string_view>& left,
                                             const std::vector<std::string_view>& right,
                                             const std::vector<LineDiffRow>& rows) {
    std::size_t nextLeft = 0;
    std::size_t nextRight = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const LineDiffRow& row = rows[k];
        const bool hasLeft = row.kind != LineDiffKind::RightOnly;
        const bool hasRight = row.kind != LineDiffKind::LeftOnly;
        if (row.left != (hasLeft ? nextLeft++ : LineDiffRow::kNone) ||
            row.right != (hasRight ? nextRight++ : LineDiffRow::kNone)) {
            return ::testing::AssertionFailure() << "row " << k << " is out of order";
        }
        if ((row.kind == LineDiffKind::Same && left[row.left] != right[row.right]) ||
            (row.kind == LineDiffKind::Changed && left[row.left] == right[row.right])) {
            return ::testing::AssertionFailure() << "row " << k << " has the wrong kind";
        }
    }
    if (nextLeft != left.size() || nextRight != right.size()) {
        return ::testing::AssertionFailure() << "lines are missing";
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> randomLines(std::mt19937& random, std::size_t count, int alphabet) {
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back("8001" + std::to_string(pick(random)));
    }
    return lines;
}

// A copy of the lines with some changed, dropped, inserted and moved.
std::vector<std::string> edited(std::mt19937& random, std::vector<std::string> lines, std::size_t edits) {
    for (std::size_t e = 0; e < edits && !lines.empty(); ++e) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(random);
        switch (random() % 4) {
        case 0:
            lines[at] += " changed";
            break;
        case 1:
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 2:
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), "\"New cheat " + std::to_string(e));
            break;
        default:
            std::swap(lines[at], lines[(at * 7 + 3) % lines.size()]);
        }
    }
    return lines;
}

TEST(LineDiff, SplitsABlockIntoItsLines) {
    const std::pair<std::string_view, std::vector<std::string_view>> cases[] = {
        {"", {}},
        {"#A#1\r\nx\r\n", {"#A#1", "x"}},
        {"#A#1\r\nx", {"#A#1", "x"}}, // the last line without CR LF
        {"\r\n\r\n", {"", ""}},       // empty lines
        {"a\rb\nc\r\n", {"a\rb\nc"}}, // a lone CR and LF stay in their line
    };
    for (const auto& [block, lines] : cases) {
        EXPECT_EQ(splitBlockLines(block), lines) << block;
    }
}

TEST(LineDiff, SetsChangedLinesBesideTheLinesTheyReplace) {
    const struct {
        std::string left, right, shape;
    } cases[] = {
        {"a|b|c", "a|b|c", "==="},
        {"a|b|c", "a|B|c", "=~="},
        {"a|c", "a|b|c", "=>="},         // a line inserted
        {"a|b|c", "a|c", "=<="},         // a line removed
        {"", "a|b", ">>"},               // a game added
        {"a|b", "", "<<"},               // everything removed
        {"a|b", "c|d|e", "~~>"},         // all different, changed beside each other
        {"a|b|c|d", "a|c|d|b", "=<==>"}, // a line moved down
        {".|.|x|.", ".|x|.|.", "=<=>="}, // repeated lines
        {"x|y|x|y", "y|x|y|x", "<===>"}, // no line once on each side
        {"a|k|b", "c|k|d|e", "~=~>"},    // changes around an anchor
    };
    for (const auto& c : cases) {
        std::vector<std::string> leftStore;
        std::vector<std::string> rightStore;
        const auto a = linesOf(c.left, leftStore);
        const auto b = linesOf(c.right, rightStore);
        const std::vector<LineDiffRow> rows = diffLines(a, b);
        EXPECT_TRUE(rowsKeepEveryLine(a, b, rows)) << c.left << " / " << c.right;
        EXPECT_EQ(shapeOf(rows), c.shape) << c.left << " / " << c.right;
    }
}

// Small alphabets repeat lines (no anchors, the exact alignment); large sizes run past the work the
// anchors may spend and past the exact alignment's size.
TEST(LineDiff, RandomPairsKeepEveryLineInOrder) {
    std::mt19937 random(7);
    struct Size {
        std::size_t lines;
        int alphabet;
        std::size_t edits;
    };
    for (const Size size : {Size{8, 3, 3}, Size{40, 5, 10}, Size{300, 1000, 30}, Size{2000, 4, 200},
                            Size{20000, 100000, 500}, Size{12000, 3, 3000}}) {
        const int pairs = size.lines > 1000 ? 3 : 200;
        for (int p = 0; p < pairs; ++p) {
            const std::vector<std::string> left = randomLines(random, size.lines, size.alphabet);
            const std::vector<std::string> right = edited(random, left, size.edits);
            const std::vector<std::string_view> a(left.begin(), left.end());
            const std::vector<std::string_view> b(right.begin(), right.end());
            ASSERT_TRUE(rowsKeepEveryLine(a, b, diffLines(a, b)))
                << "lines " << size.lines << ", alphabet " << size.alphabet << ", pair " << p;
        }
    }
}

// A hostile pair: every 500th line is once on each side, the lines between come from three lines in
// other orders, so every stretch between anchors has to be aligned without them.
TEST(LineDiff, ManyStretchesWithoutAnchorsStayInOrder) {
    std::mt19937 random(11);
    std::vector<std::string> left;
    std::vector<std::string> right;
    for (int stretch = 0; stretch < 200; ++stretch) {
        for (std::vector<std::string>* side : {&left, &right}) {
            const std::vector<std::string> filler = randomLines(random, 500, 3);
            side->insert(side->end(), filler.begin(), filler.end());
            side->push_back("#anchor " + std::to_string(stretch));
        }
    }
    const std::vector<std::string_view> a(left.begin(), left.end());
    const std::vector<std::string_view> b(right.begin(), right.end());
    const std::vector<LineDiffRow> rows = diffLines(a, b);
    EXPECT_TRUE(rowsKeepEveryLine(a, b, rows));
    // Each anchor stands beside itself.
    const auto anchored = std::count_if(rows.begin(), rows.end(), [&](const LineDiffRow& row) {
        return row.kind == LineDiffKind::Same && a[row.left].starts_with("#anchor");
    });
    EXPECT_EQ(anchored, 200);
}

// An untouched block beside a copy with one line changed in the middle: one changed row, however long
// the block.
TEST(LineDiff, OneChangeInALongBlockIsOneRow) {
    std::vector<std::string> left;
    for (int i = 0; i < 5000; ++i) {
        left.push_back(i % 2 == 0 ? "\"Cheat " + std::to_string(i) : "80010000 0001"); // codes repeat
    }
    std::vector<std::string> right = left;
    right[2501] = "80010000 0002";
    const std::vector<std::string_view> a(left.begin(), left.end());
    const std::vector<std::string_view> b(right.begin(), right.end());
    const std::vector<LineDiffRow> rows = diffLines(a, b);
    ASSERT_EQ(rows.size(), left.size());
    EXPECT_EQ(rows[2501].kind, LineDiffKind::Changed);
    const std::string shape = shapeOf(rows);
    EXPECT_EQ(std::count(shape.begin(), shape.end(), '='), 4999);
}

} // namespace
} // namespace kiv
