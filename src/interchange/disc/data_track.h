#pragma once
// A disc's data track as its file system sees it: 2048-byte sectors of user data, counted from the
// track's start, whatever container and sector format hold them.

#include "interchange/disc/image_files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kiv {

inline constexpr std::size_t kUserDataSize = 2048;
inline constexpr std::size_t kRawSectorSize = 2352;

class DataTrack {
public:
    virtual ~DataTrack() = default;
    // The user data of one sector (kUserDataSize bytes), or the reason it cannot be had.
    virtual ImageRead userData(std::uint32_t sector) = 0;
};

// The user data of a raw 2352-byte sector: behind the 16 bytes of sync and header in mode 1, behind
// the 8 more of the subheader in mode 2; nothing, with the reason, for a sector without the sync
// pattern, of another mode, or cut short.
std::string_view rawUserData(std::string_view sector, std::string& error);

// Sectors of `sectorSize` bytes (2048, 2336 or 2352) in one file, the track's first at `start`.
class SectorFileTrack final : public DataTrack {
public:
    SectorFileTrack(ImageFiles& files, std::string name, std::uint64_t start, std::size_t sectorSize)
        : files_(files), name_(std::move(name)), start_(start), sectorSize_(sectorSize) {}
    ImageRead userData(std::uint32_t sector) override;

private:
    ImageFiles& files_;
    std::string name_;
    std::uint64_t start_;
    std::size_t sectorSize_;
};

// Whether a file's first bytes begin with the sync pattern of a raw sector.
bool startsWithSync(std::string_view bytes);

} // namespace kiv
