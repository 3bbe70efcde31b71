#pragma once
// The codecs of CD images in CHD files: each hunk holds whole frames of 2352 bytes of sector data and
// 96 of subcode, the sector data compressed with LZMA (cdlz), deflate (cdzl) or FLAC (cdfl).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv {

inline constexpr std::size_t kCdFrameSize = 2448; // 2352 bytes of sector data, 96 of subcode
inline constexpr std::size_t kCdSectorData = 2352;
inline constexpr std::size_t kCdSubcode = 96;

// The four-character tags of the codecs in a CHD header.
inline constexpr std::uint32_t kCodecCdlz = 0x63646C7A; // "cdlz"
inline constexpr std::uint32_t kCodecCdzl = 0x63647A6C; // "cdzl"
inline constexpr std::uint32_t kCodecCdfl = 0x6364666C; // "cdfl"

struct HunkDecode {
    std::string data; // hunkBytes of frames
    std::string error;
    bool ok() const { return error.empty(); }
};

// Decompresses one hunk of frames, each sector whose sync and error-correction bytes the codec dropped
// made whole again.
HunkDecode decodeCdHunk(std::uint32_t codec, std::string_view compressed, std::size_t hunkBytes);

// Raw deflate data (no zlib header) expanded to exactly `size` bytes.
bool inflateRaw(std::string_view compressed, std::size_t size, std::string& out);

} // namespace kiv
