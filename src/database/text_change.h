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

// The whole text rewritten: the new text is a sequence of pieces, each a range of the old text, a range
// of a source text the rewrite keeps (the other file of a merge), or new bytes; the old bytes that no
// piece takes are kept, so the old text can be built again.
class TextRewrite {
public:
    // The rewrite of `before` into the concatenation of `after`. A piece that lies inside `before` is
    // kept as a move, one inside `source` as a range of it; any other piece, and a range of `before`
    // taken a second time, as its bytes. `source` is given to keep() once the pieces are no longer used.
    static TextRewrite of(std::string_view before, const std::vector<std::string_view>& after,
                          std::string_view source = {});
    // Takes the text that `source` showed, so that the rewrite does not copy its pieces.
    void keep(std::string source) { source_ = std::move(source); }

    // The new text, from the old one.
    std::string redo(std::string_view before) const;
    // The old text, from the new one.
    std::string undo(std::string_view after) const;

    // The memory this change holds.
    std::size_t bytes() const;

private:
    enum class From : char { Old, Source, Bytes };
    struct Piece {
        std::size_t from = 0; // in the old text, `source_` or `bytes_`
        std::size_t length = 0;
        From kind = From::Bytes;
    };
    struct Kept {
        std::size_t oldPosition = 0;
        std::size_t from = 0; // in `bytes_`
        std::size_t length = 0;
    };

    void addPiece(Piece piece);
    std::string_view bytesOf(const Piece& piece) const;

    std::vector<Piece> pieces_; // the new text in order
    std::vector<Kept> dropped_; // old bytes no piece takes, in text order
    std::string source_;
    std::string bytes_; // new bytes and dropped old bytes
    std::size_t oldSize_ = 0;
    std::size_t newSize_ = 0;
};

using TextChange = std::variant<TextReplace, TextRewrite>;

// Applies a change to the text it was recorded on, or takes it back from the text it gave.
void redoChange(const TextChange& change, std::string& text);
void undoChange(const TextChange& change, std::string& text);
std::size_t bytesOf(const TextChange& change);

} // namespace kiv
