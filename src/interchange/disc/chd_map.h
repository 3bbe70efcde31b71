#pragma once
// The hunk map of a CHD version 5 file: where each hunk of the image is kept and how.

#include <cstdint>
#include <memory>
#include <optional>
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

// The map of a file whose hunks are compressed, decoded as far as the hunks asked for: the kinds of all
// hunks at once (they come first), then each hunk's place when it or a later one is asked for. So the
// first hunks of a large image cost only the kinds; verify() decodes the rest against the map's CRC-16.
class CompressedChdMap {
public:
    // `map`: its 16-byte header followed by the compressed map, as read from the map offset. Nothing,
    // with the reason, when the header or the kinds are broken.
    static std::unique_ptr<CompressedChdMap> open(std::string map, std::uint32_t hunkCount, std::uint32_t hunkBytes,
                                                  std::uint32_t unitBytes, std::string& error);
    ~CompressedChdMap();
    CompressedChdMap(const CompressedChdMap&) = delete;
    CompressedChdMap& operator=(const CompressedChdMap&) = delete;

    // The hunk's entry; nothing, with the reason, when the map breaks before it.
    std::optional<ChdHunk> hunk(std::uint32_t number, std::string& error);
    // Decodes the rest and compares the map's check value: the reason when the map is broken.
    std::string verify();

private:
    CompressedChdMap();
    std::string decodeUpTo(std::uint32_t number);

    struct Decoder;
    std::string map_;
    std::unique_ptr<Decoder> decoder_; // reads map_, from the first hunk's place on
    std::vector<std::uint8_t> kinds_;
    std::vector<ChdHunk> hunks_; // decoded so far
    std::string raw_;            // the decoded entries as the check value covers them
    std::uint64_t nextOffset_ = 0;
    std::uint64_t lastSelf_ = 0;
    std::uint64_t lastParent_ = 0;
    std::uint16_t mapCrc_ = 0;
    unsigned lengthBits_ = 0, selfBits_ = 0, parentBits_ = 0;
    std::uint32_t hunkBytes_ = 0, unitBytes_ = 0;
};

// The whole map at once, checked against its CRC-16.
ChdMapRead decodeCompressedMap(std::string_view map, std::uint32_t hunkCount, std::uint32_t hunkBytes,
                               std::uint32_t unitBytes);

// The map of a file whose hunks are stored as they are: one 32-bit hunk number per hunk, 0 for a hunk
// never written.
ChdMapRead decodeUncompressedMap(std::string_view map, std::uint32_t hunkCount, std::uint32_t hunkBytes);

// CRC-16/CCITT (polynomial 0x1021, start 0xFFFF), the check value of a CHD's map and hunks.
std::uint16_t crc16(std::string_view bytes);

} // namespace kiv
