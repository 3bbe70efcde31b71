#pragma once
// Two game blocks line by line, set side by side as a reviewer reads a change: the lines both hold stand
// beside each other, a changed line beside the line it replaces, and a line only one side holds beside a
// gap. Blocks can hold thousands of lines, so the alignment stays near linear: the lines that occur once
// on each side anchor it, small stretches between anchors are aligned exactly, and whatever is still
// open when a fixed amount of work is spent is set beside each other in order.

#include <cstddef>
#include <string_view>
#include <vector>

namespace kiv {

// The block's lines without their CR LF; text after the last CR LF is a line as well. A lone CR or LF
// stays inside its line.
std::vector<std::string_view> splitBlockLines(std::string_view block);

enum class LineDiffKind {
    Same,      // the line on both sides
    Changed,   // a line on each side, different
    LeftOnly,  // a line of the left side with nothing beside it
    RightOnly, // a line of the right side with nothing beside it
};

struct LineDiffRow {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    LineDiffKind kind = LineDiffKind::Same;
    std::size_t left = kNone;  // the left line's number from 0, kNone for RightOnly
    std::size_t right = kNone; // the right line's number from 0, kNone for LeftOnly
};

// The rows of the side-by-side view: every line of each side once, in order.
std::vector<LineDiffRow> diffLines(const std::vector<std::string_view>& left,
                                   const std::vector<std::string_view>& right);

} // namespace kiv
