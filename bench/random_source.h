#pragma once
// A small seeded random source whose sequence is the same on every platform and standard library (the
// standard distributions are not), so a seed names one database everywhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kiv::bench {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : state_(seed) {}
    // A source of its own for one item of a sequence, independent of how much other items drew.
    RandomSource(std::uint64_t seed, std::uint64_t item) : state_(mix(seed ^ mix(item + 0x632BE59BD9B4E019ULL))) {}

    std::uint64_t next() { return mix(state_ += 0x9E3779B97F4A7C15ULL); }

    // In [0, bound), bound > 0; the bias of the modulo is far below anything a benchmark can see.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    // Uniform in [low, high].
    std::size_t between(std::size_t low, std::size_t high) { return low + below(high - low + 1); }
    // True with the given chance in a thousand.
    bool perMille(unsigned chance) { return below(1000) < chance; }

    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items) { return items[below(N)]; }
    char hexDigit() { return "0123456789ABCDEF"[below(16)]; }
    std::string hex(std::size_t digits) {
        std::string text(digits, '0');
        for (char& c : text) {
            c = hexDigit();
        }
        return text;
    }

private:
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

} // namespace kiv::bench
