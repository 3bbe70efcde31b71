/*
 * Describes a text as an ordered list of views plus their running total size, so length is known
 * without joining, and the bytes are copied only when a caller asks for a string.
 */
#include "database/pieced_text.h"

#include "base/large_text.h"

#include <algorithm>

namespace kiv {

void PiecedText::append(std::string_view piece) {
    if (piece.empty()) {
        return;
    }
    size_ += piece.size();
    if (!pieces_.empty() && pieces_.back().data() + pieces_.back().size() == piece.data()) {
        pieces_.back() = std::string_view(pieces_.back().data(), pieces_.back().size() + piece.size());
        return;
    }
    pieces_.push_back(piece);
}

std::string_view PiecedText::keep(std::string text) {
    return kept_.emplace_back(std::move(text));
}

// Equal sizes up front mean that once each piece has matched, nothing of the text is left over.
bool PiecedText::equals(std::string_view text) const {
    if (text.size() != size_) {
        return false;
    }
    for (std::string_view piece : pieces_) {
        if (text.substr(0, piece.size()) != piece) {
            return false;
        }
        text.remove_prefix(piece.size());
    }
    return true;
}

std::string PiecedText::joined() const {
    std::string text;
    reserveLargeText(text, size_);
    for (std::string_view piece : pieces_) {
        text.append(piece);
    }
    return text;
}

std::string PiecedText::tail(std::size_t count) const {
    std::string last;
    // Walks from the last piece back, putting each part in front: for "abc", "de" and count 4 it
    // takes "de", then "bc", giving "bcde".
    for (auto piece = pieces_.rbegin(); piece != pieces_.rend() && last.size() < count; ++piece) {
        const std::size_t take = std::min(count - last.size(), piece->size());
        last.insert(0, piece->substr(piece->size() - take));
    }
    return last;
}

} // namespace kiv
