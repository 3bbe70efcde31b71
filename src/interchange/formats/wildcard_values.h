#pragma once
// The wildcards of a cheat's code lines and the values that fill them. The digits of a value fill the
// "?" of the code lines in reading order, line by line, left to right. DuckStation instead writes one
// number into every line that holds "?", each line taking as many low digits as it has "?".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// A range is written as one cheat per value only when it holds at most this many values.
inline constexpr std::uint64_t kMostExpandedValues = 16;
// The values a cheat takes from one extension group when it is exported: a byte's worth, as real item
// lists have.
inline constexpr std::size_t kMostGroupValues = 256;

class WildcardGroups {
public:
    // Code lines "XXXXXXXX YYYY".
    explicit WildcardGroups(std::span<const std::string> codeLines);

    std::size_t lines() const { return widths_.size(); } // the lines that hold "?"
    std::size_t count() const { return count_; }         // all "?" of the lines
    // True when the "?" of every line stand side by side in its value (the last four characters): the
    // form in which DuckStation can fill them.
    bool inValueWords() const { return inValues_; }

    // DuckStation's value in each line's digits: for every line holding "?", the value's low digits, as
    // many as the line has "?", in capitals.
    std::string digitsOf(std::uint32_t value) const;
    // True when the widest line holds the whole value.
    bool holds(std::uint32_t value) const;
    // The largest value the digits of all "?" can hold (when they are at most 15).
    std::uint64_t largest() const;
    // The one DuckStation value that gives these digits (as many as there are "?", in reading order):
    // the digits of the widest line, when every other line's digits are their low digits.
    std::optional<std::string> sharedValue(std::string_view digits) const;

private:
    std::vector<std::size_t> widths_;
    std::size_t count_ = 0;
    bool inValues_ = true;
};

// The code lines with the digits (one per "?", in reading order) in place of their "?".
std::vector<std::string> withDigits(std::span<const std::string> codeLines, std::string_view digits);

// The value as `width` upper-case hex digits (its low digits when it is wider).
std::string hexDigits(std::uint64_t value, std::size_t width);

} // namespace kiv
