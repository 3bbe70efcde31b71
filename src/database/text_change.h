#pragma once
// One change of a database text, kept so that it can be taken back and made again: as a difference
// (position, removed bytes, inserted bytes) or, for sort and merge, as the new text given by pieces of the
// old one (moves) and new bytes. Neither keeps a copy of the whole text.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kiv {

// The bytes `removed` at `position` became `inserted`.
struct TextReplace {
    std::size_t position = 0;
    std::string removed;
    std::string inserted;
};

// The whole text rewritten: the new text is a sequence of pieces, each a range of the old text moved
// or bytes of the new text's own. A rewrite holds only what the text lacks at the moment: while the new
// text stands, the old bytes that no piece moves (the blocks a merge replaced); once undone, the new
// text's own bytes (the games a merge brought). Neither text is ever copied whole into it.
class TextRewrite {
public:
    // The rewrite of `before` into the concatenation of `after`, which the text is about to become. A
    // piece that lies inside `before` is kept as a move; any other piece, and a range of `before` taken
    // a second time, as bytes of the new text.
    static TextRewrite of(std::string_view before, const std::vector<std::string_view>& after);

    // Turns the old text, as the last undo left it, into the new one; undo turns the new text back into
    // the old. Each keeps the bytes the other will need. When memory runs out, text and rewrite stay as
    // they were.
    void redo(std::string& text);
    void undo(std::string& text);

    // The memory this change holds.
    std::size_t bytes() const;

private:
    enum class From : char { Old, New };
    struct Piece {
        std::size_t from = 0; // Old: in the old text; New: in `bytes_` while the step is undone
        std::size_t length = 0;
        From kind = From::New;
    };
    struct Kept {
        std::size_t oldPosition = 0;
        std::size_t from = 0; // in `bytes_` while the step is done
        std::size_t length = 0;
    };

    void addPiece(Piece piece);

    std::vector<Piece> pieces_; // the new text in order
    std::vector<Kept> dropped_; // old bytes no piece takes, in text order
    std::string bytes_;         // the dropped old bytes while the step is done, the new ones while undone
    std::size_t oldSize_ = 0;
    std::size_t newSize_ = 0;
};

using TextChange = std::variant<TextReplace, TextRewrite>;

// Applies a change to the text it was recorded on, or takes it back from the text it gave.
void redoChange(TextChange& change, std::string& text);
void undoChange(TextChange& change, std::string& text);
std::size_t bytesOf(const TextChange& change);

} // namespace kiv
