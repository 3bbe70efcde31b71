#pragma once

#include "base/text.h"

#include <string_view>
#include <vector>

namespace kiv {

// Calls `visit(position, line)` for each line of a game block after its header line, as stored and
// without its CR LF, up to the next line that begins with "#" (where the block ends); text after the
// last CR LF is not a line. `visit` returns false to stop. Gives the position of the line at which the
// walk stopped (the refused line or the header line), npos when it ran to the end.
template <typename Visit> std::size_t forEachBlockLine(std::string_view block, Visit&& visit) {
    std::size_t lineEnd = findCrLf(block, 0);
    while (lineEnd != npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = findCrLf(block, start);
        if (lineEnd == npos) {
            break;
        }
        const std::string_view line = block.substr(start, lineEnd - start);
        if ((!line.empty() && line[0] == '#') || !visit(start, line)) {
            return start;
        }
    }
    return npos;
}

// The lines of a game block after its header line, each trimmed, as the reader takes them.
std::vector<std::string_view> trimmedBlockLines(std::string_view block);

} // namespace kiv
