#pragma once
// The error detection and correction bytes of a raw CD-ROM data sector (ECMA-130): what a CHD file
// leaves out of a sector whose bytes it can compute again, and what test images need to be real.

#include <string_view>

namespace kiv {

// The 12 bytes that begin every raw data sector.
inline constexpr std::string_view kSectorSync("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 12);

// Writes the sync pattern, the EDC and the P and Q parity of a 2352-byte mode 1 or mode 2 form 1
// sector whose header (mode byte at 15) and data are in place.
void completeRawSector(char* sector);

} // namespace kiv
