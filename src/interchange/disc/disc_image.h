#pragma once
// Which game a disc image holds: the boot line of its SYSTEM.CNF, read through the image's container
// (.cue/.bin, .bin, .iso, .img, .chd, .pbp, or a .m3u playlist of such images).

#include "interchange/disc/image_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct DiscIdentity {
    std::string disc;      // the disc: the image's name, a playlist's entry, or "NAME (disc 2)" in a PBP
    std::string bootLine;  // the first line of its SYSTEM.CNF
    std::string id;        // the game ID the boot line gives, by the rule of the "Game ID:" button
    std::string trackFile; // the file of the first data track, which a DAT knows by its checksum; or empty
    std::string error;     // why the disc gives no boot line, empty when it does
    bool ok() const { return error.empty(); }
};

// A playlist lists at most this many discs.
inline constexpr std::size_t kPlaylistLimit = 256;

// Every disc of the image `name` (a name in `files`): one, or a playlist's or a PBP's several.
std::vector<DiscIdentity> identifyDiscImage(ImageFiles& files, const std::string& name);

// Whether a file is read as a disc image, by its name's extension (.cue, .bin, .img, .iso, .chd, .pbp,
// .m3u, .m3u8, in any letter case); any other file is a SYSTEM.CNF.
bool isDiscImageName(std::string_view fileName);

// Whether an ID has the shape of a disc's serial: four letters, "-", five digits ("SLUS-01234"). The
// boot-line rule gives other texts for discs that boot an executable not named after their serial.
bool looksLikeSerial(std::string_view id);

} // namespace kiv
