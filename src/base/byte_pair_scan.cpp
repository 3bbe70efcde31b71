#include "base/byte_pair_scan.h"

#include "base/byte_pair_scan_private.h"
#include "base/text_case.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define KIV_HAS_AVX2_SCAN 1
#endif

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

#if defined(KIV_HAS_AVX2_SCAN)
// The same with the 32-byte vectors of AVX2, for processors that have them: the lanes of a block are a
// bit mask each, so 64 positions are tested at once and the first found is the mask's lowest bit. (No
// lambdas here: they would not be compiled for AVX2.)
struct Avx2Pair {
    __m256i first0, first1, second0, second1, space;
};

__attribute__((target("avx2"))) inline std::uint32_t avx2Hits(const char* block, std::size_t distance, bool spaces,
                                                              const Avx2Pair& pair) {
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + distance));
    __m256i second = _mm256_or_si256(_mm256_cmpeq_epi8(tail, pair.second0), _mm256_cmpeq_epi8(tail, pair.second1));
    if (spaces) {
        const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + distance + 1));
        const __m256i next = _mm256_or_si256(
            _mm256_cmpeq_epi8(after, pair.space),
            _mm256_or_si256(_mm256_cmpeq_epi8(after, pair.second0), _mm256_cmpeq_epi8(after, pair.second1)));
        second = _mm256_or_si256(second, _mm256_and_si256(_mm256_cmpeq_epi8(tail, pair.space), next));
    }
    const __m256i first = _mm256_or_si256(_mm256_cmpeq_epi8(head, pair.first0), _mm256_cmpeq_epi8(head, pair.first1));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(first, second)));
}

template <bool kSpaces>
__attribute__((target("avx2"))) std::size_t scanBlocksAvx2(const char* data, std::size_t end, std::size_t at,
                                                           const BytePair& bytes, bool& found) {
    const Avx2Pair pair{_mm256_set1_epi8(bytes.first[0]), _mm256_set1_epi8(bytes.first[1]),
                        _mm256_set1_epi8(bytes.second[0]), _mm256_set1_epi8(bytes.second[1]), _mm256_set1_epi8(' ')};
    for (; at + 64 <= end; at += 64) {
        const std::uint64_t low = avx2Hits(data + at, bytes.distance, kSpaces, pair);
        const std::uint64_t high = avx2Hits(data + at + 32, bytes.distance, kSpaces, pair);
        if (const std::uint64_t hits = low | (high << 32); hits != 0) {
            found = true;
            return at + static_cast<std::size_t>(std::countr_zero(hits));
        }
    }
    for (; at + 32 <= end; at += 32) {
        if (const std::uint32_t hits = avx2Hits(data + at, bytes.distance, kSpaces, pair); hits != 0) {
            found = true;
            return at + static_cast<std::size_t>(std::countr_zero(hits));
        }
    }
    return at;
}

bool processorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

} // namespace

bool widestScanVectorsAvailable() {
#if defined(KIV_HAS_AVX2_SCAN)
    static const bool available = processorHasAvx2();
    return available;
#else
    return false;
#endif
}

namespace {

// Scans whole blocks from `at` on; gives the first place found (setting `found`) or where the blocks end.
using BlockScan = std::size_t (*)(const char* data, std::size_t end, std::size_t at, const BytePair& pair, bool& found);

BlockScan blockScanFor(ScanVectors vectors, bool spaces) {
#if defined(KIV_HAS_AVX2_SCAN)
    if (vectors == ScanVectors::Widest && widestScanVectorsAvailable()) {
        return spaces ? scanBlocksAvx2<true> : scanBlocksAvx2<false>;
    }
#else
    static_cast<void>(vectors);
#endif
#if defined(__GNUC__)
    return spaces ? scanBlocks<true> : scanBlocks<false>;
#else
    static_cast<void>(spaces);
    return nullptr;
#endif
}

} // namespace

std::size_t findBytePairWith(ScanVectors vectors, std::string_view text, std::size_t from, const BytePair& pair) {
    if (text.size() <= pair.distance) {
        return std::string_view::npos;
    }
    const std::size_t end = text.size() - pair.distance; // positions that leave room for the second byte
    const char* data = text.data();
    std::size_t at = from;
    if (const BlockScan scan = blockScanFor(vectors, pair.spacesBefore)) {
        // The blocks read a byte past the second one where spaces may stand before it.
        bool found = false;
        at = scan(data, pair.spacesBefore ? end - 1 : end, at, pair, found);
        if (found) {
            return at;
        }
    }
    // What is left after the last whole block, one position at a time.
    for (; at < end; ++at) {
        if (standsAt(data + at, text.size() - at, pair)) {
            return at;
        }
    }
    return std::string_view::npos;
}

std::size_t findBytePair(std::string_view text, std::size_t from, const BytePair& pair) {
    return findBytePairWith(ScanVectors::Widest, text, from, pair);
}

} // namespace kiv
