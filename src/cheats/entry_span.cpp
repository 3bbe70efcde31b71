/*
 * Finds one entry's range in a single pass, which sets the start and stops at the end.
 */
#include "cheats/entry_span.h"

#include "cheats/block_lines.h"
#include "cheats/listed_name.h"

namespace kiv {

std::optional<EntrySpan> entrySpan(std::string_view block, std::string_view name) {
    std::optional<EntrySpan> span;
    const std::size_t stop = forEachBlockLine(block, [&](std::size_t start, std::string_view line) {
        // Tested before the stop rule, so a repeated matching line restarts the span instead of
        // ending it.
        if (matchesListedName(line, name, false)) {
            span = EntrySpan{start, 0};
            return true;
        }
        return !(span && isDescriptionLine(line));
    });
    if (span) {
        span->end = stop == npos ? block.size() : stop;
    }
    return span;
}

} // namespace kiv
