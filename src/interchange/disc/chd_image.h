#pragma once
// A CD image in a CHD file (version 5, as chdman writes it): its header, hunk map and track list, and
// the sectors of its first data track, decompressed one hunk at a time as they are read.

#include "interchange/disc/chd_map.h"
#include "interchange/disc/data_track.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kiv {

struct ChdTrack {
    unsigned number = 0;
    std::string type;               // MODE1, MODE1_RAW, MODE2_RAW, AUDIO, ...
    std::uint64_t frames = 0;       // frames the track takes in the file, its stored pregap included
    std::uint64_t pregapInData = 0; // frames of pregap stored before the track's first sector
};

class ChdDataTrack final : public DataTrack {
public:
    ImageRead userData(std::uint32_t sector) override;

    const std::vector<ChdTrack>& tracks() const { return tracks_; }

private:
    friend struct ChdOpen openChd(ImageFiles& files, const std::string& name);
    ImageRead hunk(std::uint32_t number);
    ImageRead readHunk(std::uint32_t number);
    std::optional<ChdHunk> entry(std::uint32_t number, std::string& error);

    ImageFiles* files_ = nullptr;
    std::string name_;
    std::uint32_t codecs_[4] = {};
    std::uint32_t hunkBytes_ = 0;
    std::unique_ptr<CompressedChdMap> compressedMap_; // or, for hunks stored as they are:
    std::vector<ChdHunk> storedMap_;
    std::vector<ChdTrack> tracks_;
    std::uint64_t dataStartFrame_ = 0; // the frame of the data track's first sector
    std::uint64_t dataFrames_ = 0;
    std::size_t userDataOffset_ = 0; // where a frame's user data begins (raw sectors are read through their header)
    bool rawSectors_ = false;
    std::uint32_t cachedHunk_ = UINT32_MAX;
    std::string cached_;
};

struct ChdOpen {
    std::unique_ptr<ChdDataTrack> track;
    std::string error;
};

// Opens the CHD file and finds its first data track.
ChdOpen openChd(ImageFiles& files, const std::string& name);

// Whether the bytes begin with a CHD file's tag.
bool isChd(std::string_view start);

} // namespace kiv
