#pragma once
// A PlayStation disc converted for the PSP: an EBOOT.PBP whose data part holds one disc (PSISOIMG) or
// up to five (PSTITLEIMG), each as blocks of 16 raw sectors, most of them deflate-compressed.

#include "interchange/disc/data_track.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kiv {

inline constexpr std::size_t kPbpSectorsPerBlock = 16;
inline constexpr std::size_t kPbpBlockSize = kPbpSectorsPerBlock * kRawSectorSize;
inline constexpr std::size_t kPbpDiscLimit = 5;

class PbpDisc final : public DataTrack {
public:
    PbpDisc(ImageFiles& files, std::string name, std::uint64_t disc)
        : files_(files), name_(std::move(name)), disc_(disc) {}
    ImageRead userData(std::uint32_t sector) override;

private:
    ImageRead block(std::uint32_t number);
    ImageFiles& files_;
    std::string name_;
    std::uint64_t disc_; // offset of the disc's PSISOIMG header in the file
    std::uint32_t cachedBlock_ = UINT32_MAX;
    std::string cached_;
};

struct PbpOpen {
    std::vector<std::unique_ptr<PbpDisc>> discs; // in the order of the file
    std::string error;
};

PbpOpen openPbp(ImageFiles& files, const std::string& name);

bool isPbp(std::string_view start);

} // namespace kiv
