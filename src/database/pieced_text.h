#pragma once
// A text given as pieces of other texts, in order. Sort and merge describe their result this way, so that
// a result that is only written never has to be built as one more copy of the whole database.

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

class PiecedText {
public:
    // The piece must stay valid as long as this text is used: a view into a text that outlives it, a
    // constant, or a text kept here. A piece that goes on right where the last one ends joins it.
    void append(std::string_view piece);
    void reserve(std::size_t pieces) { pieces_.reserve(pieces); }
    // Keeps `text` here and returns a view of it that stays valid when this object moves.
    std::string_view keep(std::string text);

    const std::vector<std::string_view>& pieces() const { return pieces_; }
    std::size_t size() const { return size_; }
    bool equals(std::string_view text) const;
    std::string joined() const;
    // The last `count` bytes (all of them when the text is shorter).
    std::string tail(std::size_t count) const;

private:
    std::vector<std::string_view> pieces_;
    std::list<std::string> kept_; // list nodes stay where they are, so views into them stay valid
    std::size_t size_ = 0;
};

} // namespace kiv
