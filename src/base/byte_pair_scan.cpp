#include "base/byte_pair_scan.h"

#include "base/text_case.h"

#include <cstdint>
#include <cstring>

namespace kiv {

BytePair bytePairOf(char first, char second, std::size_t distance) {
    return BytePair{{toLowerByte(first), toUpperByte(first)}, {toLowerByte(second), toUpperByte(second)}, distance};
}

namespace {

bool standsAt(const char* at, const BytePair& pair) {
    return (at[0] == pair.first[0] || at[0] == pair.first[1]) &&
           (at[pair.distance] == pair.second[0] || at[pair.distance] == pair.second[1]);
}

} // namespace

std::size_t findBytePair(std::string_view text, std::size_t from, const BytePair& pair) {
    if (text.size() <= pair.distance) {
        return std::string_view::npos;
    }
    const std::size_t end = text.size() - pair.distance; // positions that leave room for the second byte
    const char* data = text.data();
    std::size_t at = from;
#if defined(__GNUC__)
    // Sixteen positions at a time with the compiler's portable vector types; the lanes of a block that
    // holds a candidate are then looked at one by one.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const auto splat = [](char c) {
        Bytes v;
        for (int i = 0; i < 16; ++i) {
            v[i] = static_cast<unsigned char>(c);
        }
        return v;
    };
    const Bytes first0 = splat(pair.first[0]), first1 = splat(pair.first[1]);
    const Bytes second0 = splat(pair.second[0]), second1 = splat(pair.second[1]);
    for (; at + 16 <= end; at += 16) {
        Bytes head, tail;
        std::memcpy(&head, data + at, 16);
        std::memcpy(&tail, data + at + pair.distance, 16);
        const auto hits = ((head == first0) | (head == first1)) & ((tail == second0) | (tail == second1));
        std::uint64_t words[2];
        std::memcpy(words, &hits, 16);
        if ((words[0] | words[1]) != 0) {
            for (int i = 0; i < 16; ++i) {
                if (hits[i] != 0) {
                    return at + static_cast<std::size_t>(i);
                }
            }
        }
    }
#endif
    for (; at < end; ++at) {
        if (standsAt(data + at, pair)) {
            return at;
        }
    }
    return std::string_view::npos;
}

} // namespace kiv
