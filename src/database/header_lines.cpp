#include "database/header_lines.h"

#include "base/text.h"
#include "base/work_threads.h"
#include "database/layout.h"

namespace kiv {

void searchHeaderLines(std::string_view text, std::size_t parts, const HeaderVisit& visit) {
    runInParallel(parts, [&](std::size_t part) {
        // The lines that begin in [from, to). A line may end past `to`: the next part finds no line start
        // before that line's CR LF.
        const std::size_t from = text.size() * part / parts;
        const std::size_t to = text.size() * (part + 1) / parts;
        const std::string_view searched = text.substr(0, to);
        for (std::size_t pos = findLineStartingWith(searched, '#', from); pos != npos;) {
            const std::size_t end = findCrLf(text, pos);
            if (end == npos) {
                return;
            }
            visit(part, {pos, end});
            pos = end + 2 < to ? findLineStartingWith(searched, '#', end + 2) : npos;
        }
    });
}

} // namespace kiv
