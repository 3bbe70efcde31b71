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
        TextRewrite rewrite = TextRewrite::of(before, after);
        // Twice over, since undo and redo each hand the rewrite the bytes the other needs.
        std::string text = expected;
        for (int round = 0; round < 2; ++round) {
            rewrite.undo(text);
            EXPECT_EQ(text, before) << c.what;
            rewrite.redo(text);
            EXPECT_EQ(text, expected) << c.what;
        }
    }
}

TEST(TextRewrite, KeepsMovesRatherThanTheMovedBytes) {
    std::string before;
    std::vector<std::string_view> after;
    for (int i = 0; i < 1000; ++i) {
        before += "#Game " + std::to_string(i) + "#SLUS-00000\r\n\"Cheat\r\n80000000 0001\r\n";
    }
    const std::size_t block = before.size() / 1000;
    std::string text;
    for (int i = 999; i >= 0; --i) {
        after.push_back(std::string_view(before).substr(static_cast<std::size_t>(i) * block, block));
        text.append(after.back());
    }
    TextRewrite rewrite = TextRewrite::of(before, after);
    EXPECT_LT(rewrite.bytes(), before.size());
    rewrite.undo(text);
    EXPECT_EQ(text, before);
    EXPECT_LT(rewrite.bytes(), before.size());
}

// A merge that adds games and replaces one: done, the rewrite holds the replaced block and none of the
// games the merged file brought, which the text holds; undone, those games and not the replaced block.
TEST(TextRewrite, HoldsOnlyTheBytesTheTextLacks) {
    std::string before;
    for (int i = 0; i < 100; ++i) {
        before += "#Old " + std::to_string(i) + "#SLUS-00000\r\n\"Cheat\r\n80000000 0001\r\n";
    }
    const std::string replaced = "#Old 99#SLUS-00000\r\n\"Cheat\r\n80000000 0001\r\n";
    std::string merged = "#Old 99#SLUS-00000\r\n\"Other cheat\r\n80000000 0002\r\n";
    for (int i = 0; i < 1000; ++i) {
        merged += "#New " + std::to_string(i) + "#SLUS-00000\r\n\"Cheat\r\n80000000 0001\r\n";
    }
    const std::string_view kept = std::string_view(before).substr(0, before.size() - replaced.size());
    TextRewrite rewrite = TextRewrite::of(before, {kept, merged});
    std::string text = std::string(kept) + merged;
    const std::string done = text;
    merged.assign(merged.size(), 'x'); // the rewrite needs none of it
    EXPECT_GE(rewrite.bytes(), replaced.size());
    EXPECT_LT(rewrite.bytes(), done.size() / 10);
    rewrite.undo(text);
    EXPECT_EQ(text, before);
    EXPECT_GE(rewrite.bytes(), done.size() - kept.size());
    EXPECT_LT(rewrite.bytes(), done.size() - kept.size() + before.size() / 2);
    rewrite.redo(text);
    EXPECT_EQ(text, done);
    EXPECT_LT(rewrite.bytes(), done.size() / 10);
}

TEST(TextChange, AReplaceIsUndoneAndRedoneInPlace) {
    std::string text = "#A#\r\n\"old\r\n";
    TextChange change = TextReplace{6, "old", "new cheat"};
    redoChange(change, text);
    EXPECT_EQ(text, "#A#\r\n\"new cheat\r\n");
    undoChange(change, text);
    EXPECT_EQ(text, "#A#\r\n\"old\r\n");
}

} // namespace
} // namespace kiv
