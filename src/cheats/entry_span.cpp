#include "cheats/entry_span.h"

#include "base/text.h"
#include "cheats/listed_name.h"

namespace kiv {

std::optional<EntrySpan> entrySpan(std::string_view block, std::string_view name) {
    std::optional<EntrySpan> span;
    std::size_t lineEnd = findCrLf(block, 0);
    while (lineEnd != npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = findCrLf(block, start);
        if (lineEnd == npos) {
            break;
        }
        const std::string_view line = block.substr(start, lineEnd - start);
        if (matchesListedName(line, name, false)) {
            span = EntrySpan{start, block.size()};
            continue;
        }
        // The block ends at a header line: entries behind it belong to another game.
        const bool header = !line.empty() && line[0] == '#';
        if (span && (header || isDescriptionLine(line))) {
            span->end = start;
            break;
        }
        if (header) {
            break;
        }
    }
    return span;
}

} // namespace kiv
