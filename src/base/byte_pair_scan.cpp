#include "base/byte_pair_scan.h"

#include "base/text_case.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kiv {

BytePair bytePairOf(char first, char second, std::size_t distance) {
    return BytePair{{toLowerByte(first), toUpperByte(first)}, {toLowerByte(second), toUpperByte(second)}, distance};
}

BytePair bytePairWithSpaces(char first, char second, std::size_t distance) {
    BytePair pair = bytePairOf(first, second, distance);
    pair.spacesBefore = true;
    return pair;
}

namespace {

bool isSecond(char c, const BytePair& pair) {
    return c == pair.second[0] || c == pair.second[1];
}

// `room` is what the text holds from `at` on.
bool standsAt(const char* at, std::size_t room, const BytePair& pair) {
    if (at[0] != pair.first[0] && at[0] != pair.first[1]) {
        return false;
    }
    const char second = at[pair.distance];
    if (isSecond(second, pair)) {
        return true;
    }
    if (!pair.spacesBefore || second != ' ' || room <= pair.distance + 1) {
        return false;
    }
    const char after = at[pair.distance + 1];
    return after == ' ' || isSecond(after, pair);
}

// The first of the eight byte lanes of a word whose bits are set (the lane at the lowest address).
std::size_t firstLane(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(word)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(word)) / 8;
    }
}

#if defined(__GNUC__)
// Sixteen positions at a time with the compiler's portable vector types, four blocks before each test;
// in the block that holds a candidate its first lane is taken from the bits. Returns the first place
// found, or where the blocks end.
template <bool kSpaces>
std::size_t scanBlocks(const char* data, std::size_t end, std::size_t at, const BytePair& pair, bool& found) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    // A scalar in vector arithmetic stands for itself in every lane.
    const auto splat = [](char c) { return Bytes{} + static_cast<unsigned char>(c); };
    const Bytes first0 = splat(pair.first[0]), first1 = splat(pair.first[1]);
    const Bytes second0 = splat(pair.second[0]), second1 = splat(pair.second[1]), space = splat(' ');
    const auto hitsAt = [&](std::size_t block) {
        Bytes head, tail;
        std::memcpy(&head, data + block, 16);
        std::memcpy(&tail, data + block + pair.distance, 16);
        auto second = (tail == second0) | (tail == second1);
        if constexpr (kSpaces) {
            Bytes after;
            std::memcpy(&after, data + block + pair.distance + 1, 16);
            second |= (tail == space) & ((after == space) | (after == second0) | (after == second1));
        }
        return ((head == first0) | (head == first1)) & second;
    };
    const auto firstHit = [&](std::size_t block) -> std::size_t {
        const auto hits = hitsAt(block);
        std::uint64_t words[2];
        std::memcpy(words, &hits, 16);
        if ((words[0] | words[1]) == 0) {
            return std::string_view::npos;
        }
        return block + (words[0] != 0 ? firstLane(words[0]) : 8 + firstLane(words[1]));
    };
    for (; at + 64 <= end; at += 64) {
        const auto any = hitsAt(at) | hitsAt(at + 16) | hitsAt(at + 32) | hitsAt(at + 48);
        std::uint64_t words[2];
        std::memcpy(words, &any, 16);
        if ((words[0] | words[1]) != 0) {
            for (std::size_t block = at;; block += 16) {
                if (const std::size_t hit = firstHit(block); hit != std::string_view::npos) {
                    found = true;
                    return hit;
                }
            }
        }
    }
    for (; at + 16 <= end; at += 16) {
        if (const std::size_t hit = firstHit(at); hit != std::string_view::npos) {
            found = true;
            return hit;
        }
    }
    return at;
}
#endif

} // namespace

std::size_t findBytePair(std::string_view text, std::size_t from, const BytePair& pair) {
    if (text.size() <= pair.distance) {
        return std::string_view::npos;
    }
    const std::size_t end = text.size() - pair.distance; // positions that leave room for the second byte
    const char* data = text.data();
    std::size_t at = from;
#if defined(__GNUC__)
    // The blocks read a byte past the second one where spaces may stand before it.
    bool found = false;
    at = pair.spacesBefore ? scanBlocks<true>(data, end - 1, at, pair, found)
                           : scanBlocks<false>(data, end, at, pair, found);
    if (found) {
        return at;
    }
#endif
    for (; at < end; ++at) {
        if (standsAt(data + at, text.size() - at, pair)) {
            return at;
        }
    }
    return std::string_view::npos;
}

} // namespace kiv
