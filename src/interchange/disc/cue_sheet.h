#pragma once
// A cue sheet: the files of a disc image and where each track starts in them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// A compact disc holds at most 99 tracks; a sheet with more is damaged.
inline constexpr std::size_t kCueTrackLimit = 99;
// Far more than a sheet of 99 tracks with every comment it may hold.
inline constexpr std::size_t kCueSheetSizeLimit = std::size_t{1} << 20;

struct CueTrack {
    unsigned number = 0;
    std::string mode;             // as the sheet writes it: "MODE2/2352", "AUDIO", ...
    std::size_t sectorSize = 0;   // bytes of one sector in the file
    bool data = false;            // a data track (not audio)
    std::size_t file = 0;         // index into CueSheet::files
    std::uint64_t firstIndex = 0; // frames from the file's start to its first INDEX (00 or 01)
    std::uint64_t index01 = 0;    // frames from the file's start to INDEX 01, where the track begins
    bool hasIndex = false;
    bool hasIndex01 = false;
};

struct CueSheet {
    std::vector<std::string> files; // as the FILE lines name them
    std::vector<CueTrack> tracks;
};

struct CueParse {
    CueSheet sheet;
    std::string error; // "line N: ..." when the sheet cannot be read
    bool ok() const { return error.empty(); }
};

CueParse parseCueSheet(std::string_view text);

// Where the first data track begins: its file and the byte offset of its INDEX 01 in that file, with the
// sizes of the tracks before it in the same file counted. Nothing, with the reason, when there is none.
struct CueDataStart {
    const CueTrack* track = nullptr;
    std::uint64_t offset = 0;
    std::string error;
};
CueDataStart firstDataTrack(const CueSheet& sheet);

} // namespace kiv
