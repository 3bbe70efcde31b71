/*
 * Collects a block's trimmed lines in stored order; an empty line stays as an empty item.
 */
#include "cheats/block_lines.h"

namespace kiv {

std::vector<std::string_view> trimmedBlockLines(std::string_view block) {
    std::vector<std::string_view> lines;
    forEachBlockLine(block, [&](std::size_t, std::string_view line) {
        lines.push_back(trimSpaces(line));
        return true;
    });
    return lines;
}

} // namespace kiv
