#pragma once
// The one file of an ISO 9660 file system that tells which game a PlayStation disc is: SYSTEM.CNF in
// the root directory.

#include "interchange/disc/data_track.h"

#include <cstddef>

namespace kiv {

// The largest root directory looked through, in sectors: far more than any disc's, and a bound on the
// reads of a damaged one.
inline constexpr std::uint32_t kRootDirectorySectorLimit = 4096;

// The start of the root directory's SYSTEM.CNF (its name in any letter case, with or without ";1"):
// at most `limit` bytes, enough for its first line. The error says what the track lacks.
ImageRead readSystemCnf(DataTrack& track, std::size_t limit);

} // namespace kiv
