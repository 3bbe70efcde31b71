#pragma once
// SHA-1 (FIPS 180-4), the digest by which DAT files name a disc's tracks beside their CRC-32.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv {

class Sha1 {
public:
    Sha1();
    void update(std::string_view bytes);
    // The digest as 40 lower-case hex digits; the object is spent afterwards.
    std::string hexDigest();

private:
    void block(const unsigned char* bytes);
    std::array<std::uint32_t, 5> state_;
    std::array<unsigned char, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

} // namespace kiv
