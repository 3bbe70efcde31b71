/*
 * Cuts the 2048 bytes of user data out of the sectors of a disc image. SectorFileTrack reads one
 * whole stored sector and, by its size, takes it as it is, skips a subheader, or hands it to
 * rawUserData, which finds the data by the sector's mode byte.
 */
#include "interchange/disc/data_track.h"

#include "interchange/disc/cd_sector_ecc.h"

namespace kiv {

namespace {

constexpr std::size_t kModeByte = 15;
constexpr std::size_t kMode1Data = 16;
constexpr std::size_t kMode2Data = 24;
// A 2336-byte sector is a mode 2 sector without its sync and header: the subheader comes first.
constexpr std::size_t kMode2SubheaderOnly = 8;

} // namespace

bool startsWithSync(std::string_view bytes) {
    return bytes.starts_with(kSectorSync);
}

std::string_view rawUserData(std::string_view sector, std::string& error) {
    if (sector.size() < kRawSectorSize) {
        error = "the image ends inside a sector";
        return {};
    }
    if (!startsWithSync(sector)) {
        error = "a sector without the sync pattern of a raw sector";
        return {};
    }
    switch (sector[kModeByte]) {
    case 1:
        return sector.substr(kMode1Data, kUserDataSize);
    case 2:
        return sector.substr(kMode2Data, kUserDataSize);
    default:
        // The cast keeps a mode byte above 127 from being shown as a negative number.
        error = "a sector of mode " + std::to_string(static_cast<unsigned char>(sector[kModeByte])) +
                ", neither mode 1 nor mode 2";
        return {};
    }
}

ImageRead SectorFileTrack::userData(std::uint32_t sector) {
    // The product is formed in 64 bits: at 2352 bytes a sector it passes 32 bits from sector
    // 1826092 on.
    ImageRead read = files_.read(name_, start_ + std::uint64_t{sector} * sectorSize_, sectorSize_);
    if (!read.ok()) {
        return read;
    }
    if (read.data.size() < sectorSize_) {
        return {{}, "the image ends before sector " + std::to_string(sector)};
    }
    if (sectorSize_ == kRawSectorSize) {
        std::string error;
        const std::string_view data = rawUserData(read.data, error);
        // Success gives 2048 bytes, so an empty view can only mean an error.
        if (data.empty()) {
            return {{}, "sector " + std::to_string(sector) + ": " + error};
        }
        return {std::string(data), {}};
    }
    const std::size_t skip = sectorSize_ == kUserDataSize ? 0 : kMode2SubheaderOnly;
    read.data = read.data.substr(skip, kUserDataSize);
    return read;
}

} // namespace kiv
