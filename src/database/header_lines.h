#pragma once
// The header lines of a whole database text, searched in parts side by side for the commands that work
// on every game.

#include <cstddef>
#include <functional>
#include <string_view>

namespace kiv {

struct HeaderLine {
    std::size_t start;   // the "#"
    std::size_t lineEnd; // its CR LF
};

// Called for each header line right when it is found, while its bytes are at hand, on the thread that
// searches its part of the text; the lines of one part come in text order.
using HeaderVisit = std::function<void(std::size_t part, const HeaderLine& line)>;

// Visits every line of the text that begins with "#" and ends with CR LF (the lines that
// forEachHeaderLine visits), the text cut into `parts` parts searched side by side. Part k comes before
// part k + 1 in the text.
void searchHeaderLines(std::string_view text, std::size_t parts, const HeaderVisit& visit);

} // namespace kiv
