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
        if (last.kind == piece.kind && piece.kind != From::Bytes && last.from + last.length == piece.from) {
            last.length += piece.length;
            return;
        }
    }
    pieces_.push_back(piece);
}

TextRewrite TextRewrite::of(std::string_view before, const std::vector<std::string_view>& after,
                            std::string_view source) {
    TextRewrite rewrite;
    rewrite.oldSize_ = before.size();
    // New bytes are noted as views first (`from` is their index in `fresh`) and copied once their total
    // size is known, into one buffer of that size.
    std::vector<std::string_view> fresh;
    for (const std::string_view piece : after) {
        rewrite.newSize_ += piece.size();
        if (piece.empty()) {
            continue;
        }
        if (liesInside(piece, before)) {
            rewrite.addPiece({static_cast<std::size_t>(piece.data() - before.data()), piece.size(), From::Old});
        } else if (liesInside(piece, source)) {
            rewrite.addPiece({static_cast<std::size_t>(piece.data() - source.data()), piece.size(), From::Source});
        } else {
            rewrite.pieces_.push_back({fresh.size(), piece.size(), From::Bytes});
            fresh.push_back(piece);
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
    for (const std::size_t i : moved) {
        Piece& piece = rewrite.pieces_[i];
        if (piece.from < covered) {
            fresh.push_back(before.substr(piece.from, piece.length));
            piece = {fresh.size() - 1, piece.length, From::Bytes};
            continue;
        }
        if (piece.from > covered) {
            rewrite.dropped_.push_back({covered, 0, piece.from - covered});
        }
        covered = piece.from + piece.length;
    }
    if (covered < before.size()) {
        rewrite.dropped_.push_back({covered, 0, before.size() - covered});
    }
    std::size_t total = 0;
    for (const std::string_view piece : fresh) {
        total += piece.size();
    }
    for (const Kept& kept : rewrite.dropped_) {
        total += kept.length;
    }
    reserveLargeText(rewrite.bytes_, total);
    for (Piece& piece : rewrite.pieces_) {
        if (piece.kind == From::Bytes) {
            const std::string_view bytes = fresh[piece.from];
            piece.from = rewrite.bytes_.size();
            rewrite.bytes_.append(bytes);
        }
    }
    for (Kept& kept : rewrite.dropped_) {
        kept.from = rewrite.bytes_.size();
        rewrite.bytes_.append(before.substr(kept.oldPosition, kept.length));
    }
    rewrite.pieces_.shrink_to_fit();
    return rewrite;
}

std::string_view TextRewrite::bytesOf(const Piece& piece) const {
    return std::string_view(piece.kind == From::Source ? source_ : bytes_).substr(piece.from, piece.length);
}

std::string TextRewrite::redo(std::string_view before) const {
    std::string text;
    reserveLargeText(text, newSize_);
    for (const Piece& piece : pieces_) {
        text.append(piece.kind == From::Old ? before.substr(piece.from, piece.length) : bytesOf(piece));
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
        if (piece.kind == From::Old) {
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
    return sizeof(*this) + pieces_.capacity() * sizeof(Piece) + dropped_.capacity() * sizeof(Kept) +
           source_.capacity() + bytes_.capacity();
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
