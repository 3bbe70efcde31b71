/*
 * Completes a raw CD sector in place: given its header and data, it writes the sync pattern, the
 * EDC checksum and the P and Q parity. The order is fixed, because the Mode 1 EDC covers the sync
 * pattern, P covers the EDC and Q covers P. The buffer must hold all 2352 bytes.
 */
#include "interchange/disc/cd_sector_ecc.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kiv {

namespace {

// Offsets in the sector. P takes 2 * 86 = 172 bytes from 0x81C and ends at 0x8C8, where the 2 * 52
// = 104 bytes of Q begin.
constexpr std::size_t kHeader = 12;
constexpr std::size_t kParityP = 0x81C;
constexpr std::size_t kParityQ = 0x8C8;

struct Tables {
    std::array<std::uint8_t, 256> forward{};  // multiplication by alpha in GF(2^8)
    std::array<std::uint8_t, 256> backward{}; // its inverse, as the parity needs it
    std::array<std::uint32_t, 256> edc{};
};

const Tables& tables() {
    static const Tables built = [] {
        Tables t;
        for (unsigned i = 0; i < 256; ++i) {
            const unsigned j = (i << 1) ^ (i & 0x80 ? 0x11D : 0);
            t.forward[i] = static_cast<std::uint8_t>(j);
            // Undoes `i ^ forward[i]`, not `forward` alone. For i = 0x80, j is 0x100 ^ 0x11D =
            // 0x1D, so backward[0x9D] is 0x80.
            t.backward[i ^ j] = static_cast<std::uint8_t>(i);
            std::uint32_t edc = i;
            for (int bit = 0; bit < 8; ++bit) {
                edc = (edc >> 1) ^ (edc & 1 ? 0xD8018001u : 0u);
            }
            t.edc[i] = edc;
        }
        return t;
    }();
    return built;
}

std::uint32_t edcOf(const char* bytes, std::size_t size) {
    std::uint32_t edc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        edc = (edc >> 8) ^ tables().edc[(edc ^ static_cast<unsigned char>(bytes[i])) & 0xFF];
    }
    return edc;
}

void putLittleEndian(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// One of the two parity codes over the sector from its header on, read as `majors` columns of `minors`.
void parity(char* sector, unsigned majors, unsigned minors, unsigned majorStep, unsigned minorStep, std::size_t to) {
    const Tables& t = tables();
    const auto* source = reinterpret_cast<const unsigned char*>(sector + kHeader);
    const unsigned size = majors * minors;
    for (unsigned major = 0; major < majors; ++major) {
        // Even and odd columns form pairs of neighbouring bytes: for Q, column 3 starts at 1 * 86
        // + 1 = 87.
        unsigned index = (major >> 1) * majorStep + (major & 1);
        std::uint8_t a = 0;
        std::uint8_t b = 0;
        for (unsigned minor = 0; minor < minors; ++minor) {
            const std::uint8_t value = source[index];
            index += minorStep;
            // Q runs diagonally and wraps round; a step is smaller than `size`, so one subtraction
            // is enough.
            if (index >= size) {
                index -= size;
            }
            a ^= value;
            b ^= value;
            a = t.forward[a];
        }
        // Chooses the first check byte so that, with the second, `a ^ b`, the whole column XORs to
        // zero.
        a = t.backward[t.forward[a] ^ b];
        sector[to + major] = static_cast<char>(a);
        sector[to + major + majors] = static_cast<char>(a ^ b);
    }
}

} // namespace

void completeRawSector(char* sector) {
    std::memcpy(sector, kSectorSync.data(), kSectorSync.size());
    const bool mode2 = sector[15] == 2;
    char header[4] = {};
    if (mode2) {
        // Mode 2 form 1: the EDC covers the subheader and data; the parity is computed without the header.
        putLittleEndian(sector + 0x818, edcOf(sector + 16, 0x808));
        std::memcpy(header, sector + kHeader, 4);
        // Zeroed for both parity passes and put back after them.
        std::memset(sector + kHeader, 0, 4);
    } else {
        putLittleEndian(sector + 0x810, edcOf(sector, 0x810));
        std::memset(sector + 0x814, 0, 8);
    }
    parity(sector, 86, 24, 2, 86, kParityP);
    parity(sector, 52, 43, 86, 88, kParityQ);
    if (mode2) {
        std::memcpy(sector + kHeader, header, 4);
    }
}

} // namespace kiv
