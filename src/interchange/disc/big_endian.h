#pragma once
// Numbers stored most significant byte first, as a CHD file stores them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kiv {

// The `width` bytes from `at` as one number (width up to 8); the caller has checked that they are there.
inline std::uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

} // namespace kiv
