#include "database/text_change.h"

#include "base/large_text.h"

#include <algorithm>
#include <functional>

namespace kiv {

namespace {

// Where a view lies inside `text`, when it does.
bool liesInside(std::string_view piece, std::string_view text) {
    const std::less_equal<const char*> notAfter;
    return notAfter(text.data(), piece.data()) && notAfter(piece.data() + piece.size(), text.data() + text.size());
}

} // namespace

void TextRewrite::addPiece(Piece piece) {
    if (piece.length == 0) {
        return;
    }
    if (!pieces_.empty()) {
        Piece& last = pieces_.back();
        if (last.moved == piece.moved && last.from + last.length == piece.from) {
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
        if (!piece.empty() && liesInside(piece, before)) {
            rewrite.addPiece({static_cast<std::size_t>(piece.data() - before.data()), piece.size(), true});
        } else {
            rewrite.addPiece({rewrite.bytes_.size(), piece.size(), false});
            rewrite.bytes_.append(piece);
        }
    }
    // Each old byte may be moved once: a range taken again is kept as bytes, and what no piece takes is
    // kept as dropped bytes.
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < rewrite.pieces_.size(); ++i) {
        if (rewrite.pieces_[i].moved) {
            moved.push_back(i);
        }
    }
    std::sort(moved.begin(), moved.end(),
              [&](std::size_t a, std::size_t b) { return rewrite.pieces_[a].from < rewrite.pieces_[b].from; });
    std::size_t covered = 0;
    for (const std::size_t i : moved) {
        Piece& piece = rewrite.pieces_[i];
        if (piece.from < covered) {
            const std::size_t from = rewrite.bytes_.size();
            rewrite.bytes_.append(before.substr(piece.from, piece.length));
            piece = {from, piece.length, false};
            continue;
        }
        if (piece.from > covered) {
            rewrite.dropped_.push_back({covered, rewrite.bytes_.size(), piece.from - covered});
            rewrite.bytes_.append(before.substr(covered, piece.from - covered));
        }
        covered = piece.from + piece.length;
    }
    if (covered < before.size()) {
        rewrite.dropped_.push_back({covered, rewrite.bytes_.size(), before.size() - covered});
        rewrite.bytes_.append(before.substr(covered));
    }
    rewrite.pieces_.shrink_to_fit();
    rewrite.bytes_.shrink_to_fit();
    return rewrite;
}

std::string TextRewrite::redo(std::string_view before) const {
    std::string text;
    reserveLargeText(text, newSize_);
    for (const Piece& piece : pieces_) {
        text.append(piece.moved ? before.substr(piece.from, piece.length)
                                : std::string_view(bytes_).substr(piece.from, piece.length));
    }
    return text;
}

std::string TextRewrite::undo(std::string_view after) const {
    // The old text in order: each moved piece from where it now stands, the dropped bytes between them.
    struct Source {
        std::size_t oldPosition;
        std::string_view bytes;
    };
    std::vector<Source> sources;
    sources.reserve(pieces_.size() + dropped_.size());
    std::size_t at = 0;
    for (const Piece& piece : pieces_) {
        if (piece.moved) {
            sources.push_back({piece.from, after.substr(at, piece.length)});
        }
        at += piece.length;
    }
    for (const Kept& kept : dropped_) {
        sources.push_back({kept.oldPosition, std::string_view(bytes_).substr(kept.from, kept.length)});
    }
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.oldPosition < b.oldPosition; });
    std::string text;
    reserveLargeText(text, oldSize_);
    for (const Source& source : sources) {
        text.append(source.bytes);
    }
    return text;
}

std::size_t TextRewrite::bytes() const {
    return sizeof(*this) + pieces_.capacity() * sizeof(Piece) + dropped_.capacity() * sizeof(Kept) + bytes_.capacity();
}

void redoChange(const TextChange& change, std::string& text) {
    if (const auto* replace = std::get_if<TextReplace>(&change)) {
        text.replace(replace->position, replace->removed.size(), replace->inserted);
    } else {
        text = std::get<TextRewrite>(change).redo(text);
    }
}

void undoChange(const TextChange& change, std::string& text) {
    if (const auto* replace = std::get_if<TextReplace>(&change)) {
        text.replace(replace->position, replace->inserted.size(), replace->removed);
    } else {
        text = std::get<TextRewrite>(change).undo(text);
    }
}

std::size_t bytesOf(const TextChange& change) {
    if (const auto* replace = std::get_if<TextReplace>(&change)) {
        return sizeof(change) + replace->removed.capacity() + replace->inserted.capacity();
    }
    return sizeof(change) - sizeof(TextRewrite) + std::get<TextRewrite>(change).bytes();
}

} // namespace kiv
