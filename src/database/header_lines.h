#pragma once
// The header lines of a whole database text, searched in parts side by side for the commands that work
// on every game.

#include "base/work_threads.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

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

// What a search made of each header line, in text order.
template <typename Record> struct HeaderRecords {
    std::unique_ptr<Record[]> records;
    std::size_t count = 0;
    Record& operator[](std::size_t i) { return records[i]; }
    const Record& operator[](std::size_t i) const { return records[i]; }
};

// Searches the header lines as searchHeaderLines does and keeps `describe(part, line)` of each, with room
// for `room` more records after them. The records of each part are then moved into place by that part's
// thread, so their new memory is made side by side too.
template <typename Record, typename Describe>
HeaderRecords<Record> describeHeaderLines(std::string_view text, std::size_t parts, Describe&& describe,
                                          std::size_t room = 0) {
    // Room for far more headers than a database holds: pages never touched cost nothing, growing copies.
    std::vector<std::vector<Record>> found(parts);
    for (auto& records : found) {
        records.reserve(text.size() / parts / 64 + 16);
    }
    searchHeaderLines(text, parts,
                      [&](std::size_t part, const HeaderLine& line) { found[part].push_back(describe(part, line)); });
    std::vector<std::size_t> first(parts + 1, 0);
    for (std::size_t part = 0; part < parts; ++part) {
        first[part + 1] = first[part] + found[part].size();
    }
    HeaderRecords<Record> all{std::make_unique_for_overwrite<Record[]>(first.back() + room), first.back()};
    runInParallel(parts, [&](std::size_t part) {
        std::move(found[part].begin(), found[part].end(), all.records.get() + first[part]);
    });
    return all;
}

} // namespace kiv
