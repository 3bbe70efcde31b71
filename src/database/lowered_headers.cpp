/*
 * Lowers the header lines of a text into packed strings, one string per part of the search, and
 * then builds tables that point into them. The search records offsets; only once it is done and
 * the strings have stopped growing do these become addresses. key() later reads the tables and
 * copies a name only when its header has no second "#".
 */
#include "database/lowered_headers.h"

#include "base/text_case.h"
#include "base/work_threads.h"
#include "database/header_lines.h"

#include <cstring>

namespace kiv {

LoweredHeaders::LoweredHeaders(std::string_view body, std::size_t parts) : body_(body), parts_(parts) {
    // Room for far more than a database holds, so the strings do not grow: untouched pages cost nothing.
    // While they are filled, places in them are kept as offsets.
    for (std::string& lowered : parts_) {
        lowered.reserve(body.size() / parts / 4 + 16);
    }
    struct Found {
        std::size_t start;
        std::size_t part;
        std::size_t offset;
        std::size_t nameLength;
        std::size_t placedLength;
        bool secondHash;
    };
    const HeaderRecords<Found> found =
        describeHeaderLines<Found>(body, parts, [&](std::size_t part, const HeaderLine& line) {
            // Leaves out the leading "#" but takes in the CR LF: "#Foo#12" gives 8 bytes and a
            // nameLength of 3.
            const std::string_view afterHash = body.substr(line.start + 1, line.lineEnd + 2 - (line.start + 1));
            std::string& lowered = parts_[part];
            const std::size_t offset = lowered.size();
            lowered.append(afterHash);
            toLowerInto(afterHash, lowered.data() + offset);
            const void* hash = std::memchr(afterHash.data(), '#', afterHash.size());
            const std::size_t nameLength =
                hash ? static_cast<std::size_t>(static_cast<const char*>(hash) - afterHash.data())
                     : afterHash.size() - 2;
            return Found{line.start, part, offset, nameLength, afterHash.size(), hash != nullptr};
        });

    // Compact tables for the sort, filled side by side.
    count_ = found.count;
    headers_ = std::make_unique_for_overwrite<Header[]>(count_);
    starts_ = std::make_unique_for_overwrite<std::size_t[]>(count_ + 1);
    runInParallel(parts, [&](std::size_t part) {
        // Neighbouring ranges share a bound, so no element stays unset: 10 headers in 3 parts give
        // 0 to 3, 3 to 6 and 6 to 10.
        const std::size_t last = count_ * (part + 1) / parts;
        for (std::size_t i = count_ * part / parts; i < last; ++i) {
            const Found& f = found[i];
            headers_[i] = {parts_[f.part].data() + f.offset, f.nameLength, f.placedLength, f.secondHash};
            starts_[i] = f.start;
        }
    });
    // Ends the last block, and makes leadingLines() the whole text when there are no headers.
    starts_[count_] = body.size();
}

// The result may view `buffer`, so it holds only until the buffer changes.
std::string_view LoweredHeaders::key(std::uint32_t j, std::string& buffer) const {
    if (hasSecondHash(j)) {
        return placed(j).substr(0, headers_[j].placedLength - 2);
    }
    buffer.assign(name(j)).push_back('#');
    return buffer;
}

} // namespace kiv
