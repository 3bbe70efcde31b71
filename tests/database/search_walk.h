#pragma once
// The search said as plainly as it can be: a walk over every line, against which the search itself is
// checked; and the search fed in pieces, as a long file is.

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/block_lines.h"
#include "cheats/line_kind.h"
#include "cheats/listed_name.h"
#include "database/cheat_search.h"
#include "database/cheat_search_private.h"
#include "database/layout.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::test {

inline std::string printed(const std::vector<SearchHit>& hits) {
    std::string lines;
    for (const SearchHit& hit : hits) {
        lines.append(hit.key).append("|").append(hit.listedName).append("|").append(hit.line).append("|");
        lines.append(std::to_string(hit.gameStart)).append(",").append(std::to_string(hit.cheatStart)).append(",");
        lines.append(std::to_string(hit.lineStart)).append("\n");
    }
    return lines;
}

inline SearchQuery query(std::string_view text, SearchQuery::In in = SearchQuery::In::NamesAndComments) {
    return *searchQuery(text, in);
}

// The search as plainly as it can be said: every line of every game block in order, each cheat from its
// description line to the next, its first line that holds the text.
inline std::vector<SearchHit> walkEveryLine(std::string_view text, const SearchQuery& q) {
    const bool names = q.in == SearchQuery::In::NamesAndComments;
    std::vector<std::size_t> starts;
    forEachHeaderLine(text, [&](std::size_t start, std::string_view) { starts.push_back(start); });
    std::vector<SearchHit> hits;
    for (std::size_t g = 0; g < starts.size(); ++g) {
        const std::size_t end = g + 1 < starts.size() ? starts[g + 1] : blockEnd(text, starts[g]);
        const std::string_view block = text.substr(starts[g], end - starts[g]);
        const std::string key = gameKey(block.substr(0, findCrLf(block, 0)));
        std::string_view entry;
        std::size_t entryStart = 0;
        bool entryFound = false;
        forEachBlockLine(block, [&](std::size_t pos, std::string_view line) {
            std::string_view holds;
            if (isDescriptionLine(line)) {
                entry = line;
                entryStart = starts[g] + pos;
                entryFound = false;
                if (names && containsNoCase(listedName(line), q.text)) {
                    holds = listedName(line);
                }
            } else if (!entry.empty() && !entryFound) {
                const std::string_view trimmed = trimSpaces(line);
                const LineKind kind = lineKind(trimmed);
                std::string code;
                for (const char c : trimmed) {
                    if (c != ' ') {
                        code.push_back(toUpperByte(c));
                    }
                }
                if (names && kind == LineKind::Comment && containsNoCase(trimSpaces(trimmed.substr(1)), q.text)) {
                    holds = trimSpaces(trimmed.substr(1));
                } else if (!names && kind == LineKind::Code && code.find(q.text) != std::string::npos) {
                    holds = trimmed;
                }
            }
            if (!holds.empty() && !entryFound) {
                entryFound = true;
                hits.push_back(
                    {key, std::string(listedName(entry)), std::string(holds), starts[g], entryStart, starts[g] + pos});
            }
            return true;
        });
    }
    return hits;
}

// The search fed in pieces of whole lines cut at random line ends.
inline std::vector<SearchHit> fedInPieces(std::string_view text, const SearchQuery& q, std::mt19937& random) {
    std::vector<SearchHit> hits;
    const SearchFound keep = [&](const SearchHit& hit) {
        hits.push_back(hit);
        return true;
    };
    CheatSearch search(q);
    const std::size_t lines = endOfLastLine(text);
    std::size_t from = 0;
    while (from < lines) {
        std::size_t to = from;
        for (int n = std::uniform_int_distribution<int>(0, 3)(random); n >= 0 && to < lines; --n) {
            to = findCrLf(text, to) + 2;
        }
        search.feed(text.substr(from, to - from), keep);
        from = to;
    }
    search.finish(text.substr(lines), keep);
    return hits;
}

// The search of a text in parts of `partSize` bytes on `workers` threads, up to `limit` cheats.
inline std::vector<SearchHit> inParts(std::string_view text, const SearchQuery& q, std::size_t partSize,
                                      std::size_t workers, std::size_t limit = npos) {
    std::vector<SearchHit> hits;
    search::searchTextInParts(
        text, q,
        [&](const SearchHit& hit) {
            hits.push_back(hit);
            return hits.size() < limit;
        },
        partSize, workers);
    return hits;
}

} // namespace kiv::test
