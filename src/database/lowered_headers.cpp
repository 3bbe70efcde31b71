#include "database/lowered_headers.h"

#include "base/text_case.h"
#include "base/work_threads.h"
#include "database/header_lines.h"

#include <cstring>

namespace kiv {

LoweredHeaders::LoweredHeaders(std::string_view body, std::size_t parts) : body_(body) {
    parts_.resize(parts);
    // While the search runs, each part's lowered texts grow in one string, so their places are kept as
    // offsets. Room is reserved for far more headers than a database holds: pages never touched cost
    // nothing, while growing would copy.
    struct Found {
        std::size_t start;
        std::size_t offset;
        std::size_t nameLength;
        std::size_t placedLength;
        bool secondHash;
    };
    std::vector<std::vector<Found>> found(parts);
    for (std::size_t part = 0; part < parts; ++part) {
        const std::size_t partSize = body.size() / parts + 1;
        parts_[part].reserve(partSize / 4);
        found[part].reserve(partSize / 64);
    }
    searchHeaderLines(body, parts, [&](std::size_t part, const HeaderLine& line) {
        const std::string_view afterHash = body.substr(line.start + 1, line.lineEnd + 2 - (line.start + 1));
        std::string& lowered = parts_[part];
        const std::size_t offset = lowered.size();
        lowered.append(afterHash);
        toLowerInto(afterHash, lowered.data() + offset);
        const void* hash = std::memchr(afterHash.data(), '#', afterHash.size());
        const std::size_t nameLength =
            hash ? static_cast<std::size_t>(static_cast<const char*>(hash) - afterHash.data()) : afterHash.size() - 2;
        found[part].push_back({line.start, offset, nameLength, afterHash.size(), hash != nullptr});
    });

    // Joined in text order, each part by its own thread, so the new pages are made side by side.
    std::vector<std::size_t> first(parts + 1, 0);
    for (std::size_t part = 0; part < parts; ++part) {
        first[part + 1] = first[part] + found[part].size();
    }
    count_ = first.back();
    headers_ = std::make_unique_for_overwrite<Header[]>(count_);
    starts_ = std::make_unique_for_overwrite<std::size_t[]>(count_ + 1);
    runInParallel(parts, [&](std::size_t part) {
        for (std::size_t i = first[part]; const Found& f : found[part]) {
            headers_[i] = {parts_[part].data() + f.offset, f.nameLength, f.placedLength, f.secondHash};
            starts_[i++] = f.start;
        }
    });
    starts_[count_] = body.size();
}

std::string_view LoweredHeaders::key(std::uint32_t j, std::string& buffer) const {
    if (hasSecondHash(j)) {
        return placed(j).substr(0, headers_[j].placedLength - 2);
    }
    buffer.assign(name(j)).push_back('#');
    return buffer;
}

} // namespace kiv
