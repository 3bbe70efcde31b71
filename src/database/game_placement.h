#pragma once
// Where a game that the text does not hold yet goes: before the first header line whose text after the
// "#", cut to the key's length and compared in lower case, is greater than the key in lower case; behind
// every game when there is none. Adding one game, Sort Games and storing many imported games at once all
// place games by this one rule.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kiv {

// True when the game of `loweredKey` goes before the header line whose text after the "#" begins
// `headerText`, in any letter case. The text runs at least to the CR that ends its line or to the end of
// the database: a key holds no CR, so nothing beyond it can decide.
bool keyGoesBefore(std::string_view loweredKey, std::string_view headerText);

// Header lines in order, into which games are placed by that rule, each in logarithmic time. The rule
// holds exactly for the header texts greater than the key followed by endless 0xFF bytes, so in the order
// of the texts it holds from some point on: a tree that keeps the greatest text of each subtree finds the
// first header line it holds for in one descent.
class PlacementOrder {
public:
    void reserve(std::size_t headers);
    // A header line behind all; `loweredText` in lower case, as keyGoesBefore takes it, and kept alive by
    // the caller as long as the order. Gives the header's number.
    std::uint32_t append(std::string_view loweredText);
    // A new game's header line, placed by the rule.
    std::uint32_t place(std::string_view loweredKey, std::string_view loweredText);
    // The numbers append and place gave, in the order of the header lines.
    std::vector<std::uint32_t> inOrder() const;

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::uint32_t make(std::string_view loweredText);
    bool greater(std::uint32_t a, std::uint32_t b) const;
    void update(std::uint32_t node);
    bool holdsIn(std::uint32_t tree, std::string_view loweredKey) const;
    std::pair<std::uint32_t, std::uint32_t> split(std::uint32_t tree, std::string_view loweredKey);
    std::uint32_t join(std::uint32_t left, std::uint32_t right);

    std::vector<std::string_view> texts_;
    std::vector<std::uint64_t> fronts_; // each text's first eight bytes as one number, for quick comparisons
    std::vector<std::uint32_t> left_, right_, priority_, greatest_;
    std::uint32_t root_ = kNone;
    std::uint32_t seed_ = 2463534242u;
};

} // namespace kiv
