#include "cheats/block_lines.h"

#include "base/text.h"

namespace kiv {

std::vector<std::string_view> trimmedBlockLines(std::string_view block) {
    std::vector<std::string_view> lines;
    std::size_t lineEnd = findCrLf(block, 0);
    while (lineEnd != npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = findCrLf(block, start);
        if (lineEnd == npos) {
            break;
        }
        const std::string_view line = block.substr(start, lineEnd - start);
        if (!line.empty() && line[0] == '#') {
            break;
        }
        lines.push_back(trimSpaces(line));
    }
    return lines;
}

} // namespace kiv
