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
    const Bytes second0 = splat(pair.second[0]), second1 = splat(pair.second[1]), second2 = splat(pair.second[2]);
    for (; at + 16 <= end; at += 16) {
        Bytes head, tail;
        std::memcpy(&head, data + at, 16);
        std::memcpy(&tail, data + at + pair.distance, 16);
        const auto hits =
            ((head == first0) | (head == first1)) & ((tail == second0) | (tail == second1) | (tail == second2));
        std::uint64_t words[2];
        std::memcpy(words, &hits, 16);
        if ((words[0] | words[1]) != 0) {
            return at + firstLane(words[0] != 0 ? words[0] : words[1]) + (words[0] != 0 ? 0 : 8);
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
