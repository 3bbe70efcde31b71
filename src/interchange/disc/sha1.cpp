/*
 * SHA-1 over input that arrives in pieces of any size. update() hashes each full 64-byte block as
 * soon as it has one and holds the remainder in pending_; hexDigest() pads that remainder to whole
 * blocks and prints the state. All update() calls belong before the one hexDigest() call, because
 * the padding itself goes through update() and changes the state.
 */
#include "interchange/disc/sha1.h"

#include <cstring>

namespace kiv {

namespace {

// bits must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
std::uint32_t rotate(std::uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

} // namespace

Sha1::Sha1() : state_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0} {}

void Sha1::block(const unsigned char* bytes) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        // Big-endian whatever the machine: bytes 61 62 63 80 give 0x61626380.
        w[i] = std::uint32_t{bytes[4 * i]} << 24 | std::uint32_t{bytes[4 * i + 1]} << 16 |
               std::uint32_t{bytes[4 * i + 2]} << 8 | std::uint32_t{bytes[4 * i + 3]};
    }
    for (int i = 16; i < 80; ++i) {
        w[i] = rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f = 0;
        std::uint32_t k = 0;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const std::uint32_t next = rotate(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotate(b, 30);
        b = a;
        a = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
}

void Sha1::update(std::string_view bytes) {
    length_ += bytes.size();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    if (pendingSize_ > 0) {
        const std::size_t take = std::min(size, pending_.size() - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, data, take);
        pendingSize_ += take;
        data += take;
        size -= take;
        // Without this return the copy at the end would set pendingSize_ to 0 and lose the bytes
        // held so far.
        if (pendingSize_ < pending_.size()) {
            return;
        }
        block(pending_.data());
        pendingSize_ = 0;
    }
    for (; size >= 64; data += 64, size -= 64) {
        block(data);
    }
    std::memcpy(pending_.data(), data, size);
    pendingSize_ = size;
}

std::string Sha1::hexDigest() {
    // Taken before the padding, which update() adds to length_ as well.
    const std::uint64_t bits = length_ * 8;
    std::string padding(1, '\x80');
    // 0x80, the zeros and the 8-byte length must end on a block: 3 pending bytes take 52 zeros
    // (3+1+52+8 = 64), 60 take 59 (60+1+59+8 = 128).
    padding.append((pendingSize_ < 56 ? 55 - pendingSize_ : 119 - pendingSize_), '\0');
    for (int i = 7; i >= 0; --i) {
        padding += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    update(padding);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint32_t word : state_) {
        for (int shift = 28; shift >= 0; shift -= 4) {
            hex += kDigits[(word >> shift) & 0xF];
        }
    }
    return hex;
}

} // namespace kiv
