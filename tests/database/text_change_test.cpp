#include "database/text_change.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

// A rewrite of `before` into pieces: each {position, length} is a move out of `before`, each text a new piece.
struct Piece {
    std::size_t position = 0;
    std::size_t length = 0;
    std::string_view bytes;
};

TEST(TextRewrite, BuildsTheNewTextFromTheOldAndTheOldFromTheNew) {
    const std::string before = "lead\r\n#B#\r\nb\r\n#A#\r\na\r\n.end\r\n"; // lines at 0, 6, 14, 22
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
    };
    const std::vector<Case> cases = {
        {"blocks swapped, the closing line new", {{0, 6, {}}, {14, 8, {}}, {6, 8, {}}, {0, 0, ".end\r\n"}}},
        {"a block dropped, another added", {{0, 14, {}}, {0, 0, "#C#\r\nc\r\n"}, {22, 6, {}}}},
        {"a range taken twice", {{6, 8, {}}, {6, 8, {}}, {0, 4, {}}}},
        {"everything new", {{0, 0, "x"}}},
        {"nothing at all", {}},
        {"the text as it was", {{0, 6, {}}, {6, 8, {}}, {14, 14, {}}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> after;
        std::string expected;
        for (const Piece& piece : c.pieces) {
            after.push_back(piece.bytes.empty() ? std::string_view(before).substr(piece.position, piece.length)
                                                : piece.bytes);
            expected.append(after.back());
        }
        const TextRewrite rewrite = TextRewrite::of(before, after);
        EXPECT_EQ(rewrite.redo(before), expected) << c.what;
        EXPECT_EQ(rewrite.undo(expected), before) << c.what;
    }
}

TEST(TextRewrite, KeepsMovesRatherThanTheMovedBytes) {
    std::string before;
    std::vector<std::string_view> after;
    for (int i = 0; i < 1000; ++i) {
        before += "#Game " + std::to_string(i) + "#SLUS-00000\r\n\"Cheat\r\n80000000 0001\r\n";
    }
    const std::size_t block = before.size() / 1000;
    for (int i = 999; i >= 0; --i) {
        after.push_back(std::string_view(before).substr(static_cast<std::size_t>(i) * block, block));
    }
    const TextRewrite rewrite = TextRewrite::of(before, after);
    EXPECT_LT(rewrite.bytes(), before.size());
    EXPECT_EQ(rewrite.undo(rewrite.redo(before)), before);
}

TEST(TextRewrite, KeepsTheSourceOfItsNewPiecesInsteadOfCopyingThem) {
    const std::string before = "#A#\r\n\"a\r\n.end\r\n";
    std::string merged = "#B#\r\n\"b\r\n"; // short enough to live inside the string object
    const std::string_view head = std::string_view(before).substr(0, 9), closing = std::string_view(before).substr(9);
    TextRewrite rewrite = TextRewrite::of(before, {head, merged, closing}, merged);
    rewrite.keep(std::move(merged));
    const std::string expected = "#A#\r\n\"a\r\n#B#\r\n\"b\r\n.end\r\n";
    EXPECT_EQ(rewrite.redo(before), expected);
    EXPECT_EQ(rewrite.undo(expected), before);
}

TEST(TextChange, AReplaceIsUndoneAndRedoneInPlace) {
    std::string text = "#A#\r\n\"old\r\n";
    const TextChange change = TextReplace{6, "old", "new cheat"};
    redoChange(change, text);
    EXPECT_EQ(text, "#A#\r\n\"new cheat\r\n");
    undoChange(change, text);
    EXPECT_EQ(text, "#A#\r\n\"old\r\n");
}

} // namespace
} // namespace kiv
