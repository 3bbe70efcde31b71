#include "base/byte_pair_scan.h"

#include "base/text_case.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kiv {

BytePair bytePairOf(char first, char second, std::size_t distance) {
    return bytePairOf(first, second, distance, second);
}

BytePair bytePairOf(char first, char second, std::size_t distance, char orSecond) {
    return BytePair{
        {toLowerByte(first), toUpperByte(first)}, {toLowerByte(second), toUpperByte(second), orSecond}, distance};
}

namespace {

bool standsAt(const char* at, const BytePair& pair) {
    const char second = at[pair.distance];
    return (at[0] == pair.first[0] || at[0] == pair.first[1]) &&
           (second == pair.second[0] || second == pair.second[1] || second == pair.second[2]);
}

// The first of the eight byte lanes of a word whose bits are set (the lane at the lowest address).
std::size_t firstLane(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(word)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(word)) / 8;
    }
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
    // Sixteen positions at a time with the compiler's portable vector types, four blocks before each
    // test; in the block that holds a candidate its first lane is taken from the bits.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    // A scalar in vector arithmetic stands for itself in every lane.
    const auto splat = [](char c) { return Bytes{} + static_cast<unsigned char>(c); };
    const Bytes first0 = splat(pair.first[0]), first1 = splat(pair.first[1]);
    const Bytes second0 = splat(pair.second[0]), second1 = splat(pair.second[1]), second2 = splat(pair.second[2]);
    const auto hitsAt = [&](std::size_t block) {
        Bytes head, tail;
        std::memcpy(&head, data + block, 16);
        std::memcpy(&tail, data + block + pair.distance, 16);
        return ((head == first0) | (head == first1)) & ((tail == second0) | (tail == second1) | (tail == second2));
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
                    return hit;
                }
            }
        }
    }
    for (; at + 16 <= end; at += 16) {
        if (const std::size_t hit = firstHit(at); hit != std::string_view::npos) {
            return hit;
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
