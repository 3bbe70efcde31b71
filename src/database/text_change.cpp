/*
 * Carries a text between its states before and after a change, which is either one replaced range
 * or a rewrite of the whole text from moved and new pieces. A rewrite stores only the bytes that
 * the present text lacks: the dropped old ones while the change is in force, the new ones while it
 * is undone. TextRewrite::of therefore yields a rewrite in the done state; undo comes first, on
 * the text its pieces make up, and then redo and undo alternate. Each direction relies on offsets
 * the other one left behind.
 */
#include "database/text_change.h"

#include "base/large_text.h"

#include <algorithm>
#include <functional>

namespace kiv {

namespace {

// Where a view lies inside `text`, when it does.
bool liesInside(std::string_view piece, std::string_view text) {
    // The two views may belong to different strings, where a plain <= on pointers has no specified
    // result; std::less_equal gives a total order.
    const std::less_equal<const char*> notAfter;
    return notAfter(text.data(), piece.data()) && notAfter(piece.data() + piece.size(), text.data() + text.size());
}

} // namespace

void TextRewrite::addPiece(Piece piece) {
    if (piece.length == 0) {
        return;
    }
    if (!pieces_.empty()) {
        // New bytes side by side are kept side by side too, so they join whatever they are.
        Piece& last = pieces_.back();
        // Old pieces join only when the second starts where the first ends in the old text: {0, 4}
        // and {4, 3} become {0, 7}.
        if (last.kind == piece.kind && (piece.kind == From::New || last.from + last.length == piece.from)) {
            last.length += piece.length;
            return;
        }
    }
    pieces_.push_back(piece);
}

TextRewrite TextRewrite::of(std::string_view before, const std::vector<std::string_view>& after) {
    TextRewrite rewrite;
    rewrite.oldSize_ = before.size();
    for (const std::string_view piece : after) {
        rewrite.newSize_ += piece.size();
        if (liesInside(piece, before)) {
            rewrite.addPiece({static_cast<std::size_t>(piece.data() - before.data()), piece.size(), From::Old});
        } else {
            // The offset stays 0 because the new bytes are not stored yet; undo lifts them out of
            // the changed text and sets it.
            rewrite.addPiece({0, piece.size(), From::New});
        }
    }
    // Each old byte may be moved once: a range taken again becomes new bytes, and what no piece takes is
    // kept as dropped bytes.
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < rewrite.pieces_.size(); ++i) {
        if (rewrite.pieces_[i].kind == From::Old) {
            moved.push_back(i);
        }
    }
    std::sort(moved.begin(), moved.end(),
              [&](std::size_t a, std::size_t b) { return rewrite.pieces_[a].from < rewrite.pieces_[b].from; });
    std::size_t covered = 0;
    std::size_t dropped = 0;
    for (const std::size_t i : moved) {
        Piece& piece = rewrite.pieces_[i];
        // A partial overlap turns the whole piece into new bytes and leaves `covered` alone. With
        // 20 old bytes and pieces 0-9 and 5-14, the second becomes new and bytes 10-19 count as
        // dropped.
        if (piece.from < covered) {
            piece = {0, piece.length, From::New};
            continue;
        }
        if (piece.from > covered) {
            rewrite.dropped_.push_back({covered, 0, piece.from - covered});
            dropped += piece.from - covered;
        }
        covered = piece.from + piece.length;
    }
    if (covered < before.size()) {
        rewrite.dropped_.push_back({covered, 0, before.size() - covered});
        dropped += before.size() - covered;
    }
    reserveFixedLargeText(rewrite.bytes_, dropped);
    for (Kept& kept : rewrite.dropped_) {
        // Offsets run in old-text order, the order in which the bytes are appended.
        kept.from = rewrite.bytes_.size();
        rewrite.bytes_.append(before.substr(kept.oldPosition, kept.length));
    }
    rewrite.pieces_.shrink_to_fit();
    return rewrite;
}

// Expects the old text in `text` and the new bytes in bytes_, as undo leaves them. The dropped
// bytes are saved again from the old text, since undo gave their store over to the new bytes.
void TextRewrite::redo(std::string& text) {
    const std::string_view before = text;
    std::size_t dropped = 0;
    for (const Kept& kept : dropped_) {
        dropped += kept.length;
    }
    std::string next;
    reserveLargeText(next, newSize_);
    std::string keptBytes;
    reserveFixedLargeText(keptBytes, dropped);
    // Nothing below allocates: both texts have their room.
    for (const Piece& piece : pieces_) {
        next.append((piece.kind == From::Old ? before : std::string_view(bytes_)).substr(piece.from, piece.length));
    }
    for (Kept& kept : dropped_) {
        kept.from = keptBytes.size();
        keptBytes.append(before.substr(kept.oldPosition, kept.length));
    }
    // Comes last because `before` views the old content of `text`.
    text = std::move(next);
    bytes_ = std::move(keptBytes);
}

// Expects the changed text. With old "ABCDE" and new "DxAB", the sources are D at 3, AB at 0 and
// the kept C at 2 and E at 4; sorted by old position they give "ABCDE", and "x" goes into bytes_
// for redo.
void TextRewrite::undo(std::string& text) {
    const std::string_view after = text;
    // The old text in order: each moved piece from where it now stands, the dropped bytes between them.
    struct Source {
        std::size_t oldPosition;
        std::string_view bytes;
    };
    std::vector<Source> sources;
    sources.reserve(pieces_.size() + dropped_.size());
    std::size_t at = 0;
    std::size_t own = 0;
    for (const Piece& piece : pieces_) {
        if (piece.kind == From::Old) {
            sources.push_back({piece.from, after.substr(at, piece.length)});
        } else {
            own += piece.length;
        }
        at += piece.length;
    }
    for (const Kept& kept : dropped_) {
        sources.push_back({kept.oldPosition, std::string_view(bytes_).substr(kept.from, kept.length)});
    }
    // Moved and dropped ranges cover the old text without gap or overlap, so their positions are
    // distinct and sorting alone restores it.
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.oldPosition < b.oldPosition; });
    std::string old;
    reserveLargeText(old, oldSize_);
    std::string ownBytes;
    reserveFixedLargeText(ownBytes, own);
    // Nothing below allocates: both texts have their room.
    for (const Source& source : sources) {
        old.append(source.bytes);
    }
    at = 0;
    for (Piece& piece : pieces_) {
        if (piece.kind == From::New) {
            piece.from = ownBytes.size();
            ownBytes.append(after.substr(at, piece.length));
        }
        at += piece.length;
    }
    text = std::move(old);
    bytes_ = std::move(ownBytes);
}

std::size_t TextRewrite::bytes() const {
    return sizeof(*this) + pieces_.capacity() * sizeof(Piece) + dropped_.capacity() * sizeof(Kept) + bytes_.capacity();
}

void redoChange(TextChange& change, std::string& text) {
    if (const auto* replace = std::get_if<TextReplace>(&change)) {
        // The position holds for both directions, as the text in front of it does not change.
        text.replace(replace->position, replace->removed.size(), replace->inserted);
    } else {
        std::get<TextRewrite>(change).redo(text);
    }
}

void undoChange(TextChange& change, std::string& text) {
    if (const auto* replace = std::get_if<TextReplace>(&change)) {
        text.replace(replace->position, replace->inserted.size(), replace->removed);
    } else {
        std::get<TextRewrite>(change).undo(text);
    }
}

std::size_t bytesOf(const TextChange& change) {
    if (const auto* replace = std::get_if<TextReplace>(&change)) {
        return sizeof(change) + replace->removed.capacity() + replace->inserted.capacity();
    }
    // bytes() already counts the TextRewrite object itself, which lies inside the variant, so its
    // size is taken off once.
    return sizeof(change) - sizeof(TextRewrite) + std::get<TextRewrite>(change).bytes();
}

} // namespace kiv
