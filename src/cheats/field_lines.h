#pragma once

#include "base/text.h"

#include <string_view>

namespace kiv {

// Calls `visit(line)` for each line of a multi-line field: the text with CR LF appended, cut at every
// CR LF. An empty text is one empty line; a lone CR or LF stays inside its line.
template <typename Visit> void forEachFieldLine(std::string_view field, Visit&& visit) {
    std::size_t start = 0;
    for (std::size_t end = findCrLf(field, 0); end != npos; end = findCrLf(field, start)) {
        visit(field.substr(start, end - start));
        start = end + 2;
    }
    visit(field.substr(start));
}

} // namespace kiv
