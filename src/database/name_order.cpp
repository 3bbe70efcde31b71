#include "database/name_order.h"

#include "base/work_threads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <numeric>
#include <string_view>
#include <utility>

namespace kiv {

namespace {

struct Entry {
    std::uint64_t word; // eight bytes of the name followed by "#"
    std::string_view name;
    std::uint32_t header;
    bool withoutId;
};

// Bytes 8 * depth to 8 * depth + 7 of the name followed by "#", zeros after it, as a number that
// compares as those bytes do. A name holds no "#", so such a text is never the beginning of another: two
// names whose words differ compare as their words, and names whose words are equal up to the one that
// holds the "#" are equal.
std::uint64_t wordOf(std::string_view name, std::size_t depth) {
    std::uint64_t word = 0;
    const std::size_t from = depth * 8;
    for (std::size_t pos = from; pos < from + 8; ++pos) {
        const unsigned byte = pos < name.size()    ? static_cast<unsigned char>(name[pos])
                              : pos == name.size() ? unsigned{'#'}
                                                   : 0U;
        word = word << 8 | byte;
    }
    return word;
}

unsigned topByte(const Entry& e) {
    return static_cast<unsigned>(e.word >> 56);
}

// Sorts entries [0, n) by word and keeps the order of equal words: a few by insertion, more by a radix
// sort on the bytes of the words that differ among them. `scratch` has room for n entries.
void sortByWord(Entry* entries, std::size_t n, Entry* scratch) {
    constexpr std::size_t kFewEntries = 32;
    if (n <= kFewEntries) {
        for (std::size_t i = 1; i < n; ++i) {
            const Entry moving = entries[i];
            std::size_t j = i;
            for (; j > 0 && entries[j - 1].word > moving.word; --j) {
                entries[j] = entries[j - 1];
            }
            entries[j] = moving;
        }
        return;
    }
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t b = 0; b < 8; ++b) {
            ++counts[b][(entries[i].word >> (8 * b)) & 0xFF];
        }
    }
    Entry* source = entries;
    Entry* target = scratch;
    for (std::size_t b = 0; b < 8; ++b) {
        const auto& count = counts[b];
        if (count[(source[0].word >> (8 * b)) & 0xFF] == n) {
            continue; // every word has this byte: the pass would change nothing
        }
        std::array<std::uint32_t, 256> next{};
        for (std::size_t v = 1; v < 256; ++v) {
            next[v] = next[v - 1] + count[v - 1];
        }
        for (std::size_t i = 0; i < n; ++i) {
            target[next[(source[i].word >> (8 * b)) & 0xFF]++] = source[i];
        }
        std::swap(source, target);
    }
    if (source != entries) {
        std::copy(source, source + n, entries);
    }
}

// Sorts entries [0, n), whose words at depth 0 are set, by name. Groups of equal words are sorted again
// by their next word until their names end; each group keeps its place, so the order is complete when no
// group is left. Marks in `startsRun` where each run of one name begins.
void sortByName(Entry* entries, std::size_t n, Entry* scratch, std::uint8_t* startsRun) {
    struct Group {
        std::size_t from, to, depth;
    };
    std::vector<Group> groups;
    if (n > 0) {
        groups.push_back({0, n, 0});
    }
    while (!groups.empty()) {
        const Group group = groups.back();
        groups.pop_back();
        if (group.depth > 0) {
            for (std::size_t i = group.from; i < group.to; ++i) {
                entries[i].word = wordOf(entries[i].name, group.depth);
            }
        }
        sortByWord(entries + group.from, group.to - group.from, scratch + group.from);
        for (std::size_t first = group.from; first < group.to;) {
            std::size_t end = first + 1;
            while (end < group.to && entries[end].word == entries[first].word) {
                ++end;
            }
            const bool namesGoOn = entries[first].name.size() + 1 > 8 * (group.depth + 1);
            if (end - first > 1 && namesGoOn) {
                groups.push_back({first, end, group.depth + 1});
            } else {
                startsRun[first] = 1;
            }
            first = end;
        }
    }
}

} // namespace

NameOrder orderByName(const LoweredHeaders& headers, std::size_t parts) {
    const std::size_t n = headers.count();
    auto slice = [&](std::size_t part) { return std::pair(n * part / parts, n * (part + 1) / parts); };
    const auto entries = std::make_unique_for_overwrite<Entry[]>(n);
    const auto scratch = std::make_unique_for_overwrite<Entry[]>(n);

    // The entries by their first byte, side by side: each part counts its own, then puts them at the
    // places the counts give, so the order of equal bytes stays the text order.
    std::vector<std::array<std::size_t, 256>> counts(parts);
    runInParallel(parts, [&](std::size_t part) {
        auto& count = counts[part];
        count.fill(0);
        const auto [from, to] = slice(part);
        for (std::size_t i = from; i < to; ++i) {
            const auto j = static_cast<std::uint32_t>(i);
            entries[i] = {wordOf(headers.name(j), 0), headers.name(j), j, !headers.hasSecondHash(j)};
            ++count[topByte(entries[i])];
        }
    });
    std::array<std::size_t, 257> bucketStart{};
    std::vector<std::array<std::size_t, 256>> next(parts);
    for (std::size_t byte = 0, at = 0; byte < 256; ++byte) {
        bucketStart[byte] = at;
        for (std::size_t part = 0; part < parts; ++part) {
            next[part][byte] = at;
            at += counts[part][byte];
        }
        bucketStart[byte + 1] = at;
    }
    runInParallel(parts, [&](std::size_t part) {
        const auto [from, to] = slice(part);
        for (std::size_t i = from; i < to; ++i) {
            scratch[next[part][topByte(entries[i])]++] = entries[i];
        }
    });

    // Then each bucket on its own, the largest first, by whichever thread is free.
    std::vector<std::uint8_t> startsRun(n, 0);
    std::array<std::size_t, 256> buckets{};
    std::iota(buckets.begin(), buckets.end(), std::size_t{0});
    std::sort(buckets.begin(), buckets.end(), [&](std::size_t a, std::size_t b) {
        return bucketStart[a + 1] - bucketStart[a] > bucketStart[b + 1] - bucketStart[b];
    });
    std::atomic<std::size_t> taken{0};
    runInParallel(parts, [&](std::size_t) {
        for (std::size_t k = taken++; k < buckets.size(); k = taken++) {
            const std::size_t from = bucketStart[buckets[k]];
            sortByName(scratch.get() + from, bucketStart[buckets[k] + 1] - from, entries.get() + from,
                       startsRun.data() + from);
        }
    });

    NameOrder order;
    order.headers.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        order.headers[i] = scratch[i].header;
        if (startsRun[i]) {
            order.runStarts.push_back(static_cast<std::uint32_t>(i));
        }
        if (scratch[i].withoutId &&
            (order.runsWithoutId.empty() || order.runsWithoutId.back() + 1 != order.runStarts.size())) {
            order.runsWithoutId.push_back(static_cast<std::uint32_t>(order.runStarts.size() - 1));
        }
    }
    order.runStarts.push_back(static_cast<std::uint32_t>(n));
    return order;
}

} // namespace kiv
