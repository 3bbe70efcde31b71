#pragma once
// The hunk map of a CHD version 5 file: where each hunk of the image is kept and how.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct ChdHunk {
    enum class Kind : std::uint8_t { Codec0, Codec1, Codec2, Codec3, Uncompressed, Self, Parent };
    Kind kind = Kind::Uncompressed;
    std::uint32_t length = 0; // bytes in the file (compressed hunks)
    std::uint64_t offset = 0; // byte offset in the file; for Self the hunk it repeats; for Parent a unit
    std::uint16_t crc = 0;    // CRC-16 of the hunk's data (compressed hunks and uncompressed ones)
};

struct ChdMapRead {
    std::vector<ChdHunk> hunks;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The map of a file whose hunks are compressed: its 16-byte header followed by the compressed map, as
// read from the map offset. Checked against the CRC-16 that the header holds.
ChdMapRead decodeCompressedMap(std::string_view map, std::uint32_t hunkCount, std::uint32_t hunkBytes,
                               std::uint32_t unitBytes);

// The map of a file whose hunks are stored as they are: one 32-bit hunk number per hunk, 0 for a hunk
// never written.
ChdMapRead decodeUncompressedMap(std::string_view map, std::uint32_t hunkCount, std::uint32_t hunkBytes);

// CRC-16/CCITT (polynomial 0x1021, start 0xFFFF), the check value of a CHD's map and hunks.
std::uint16_t crc16(std::string_view bytes);

} // namespace kiv
