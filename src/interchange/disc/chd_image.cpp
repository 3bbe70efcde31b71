/*
 * Opens a version 5 CHD file and serves the user data of its first data track by sector number.
 * openChd does the set-up once: it checks the header, loads the hunk map, follows the metadata
 * list for the tracks and adds up their frames to find where the data track begins. After that,
 * userData turns a sector into a hunk number and an offset, hunk() answers from a cache of one
 * hunk, and readHunk finds, reads, decompresses and checks what is not cached. The track keeps a
 * pointer to the ImageFiles, which therefore has to outlive it.
 */
#include "interchange/disc/chd_image.h"

#include "interchange/disc/big_endian.h"
#include "interchange/disc/chd_codecs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

namespace kiv {

namespace {

constexpr std::string_view kTag = "MComprHD";
constexpr std::size_t kHeaderSize = 124;
constexpr std::uint32_t kVersion = 5;
constexpr std::size_t kMapHeaderSize = 16;
constexpr std::size_t kMetadataHeaderSize = 16;
// Also what ends a metadata list that loops back on itself.
constexpr std::size_t kMetadataLimit = 256;   // entries followed; a CD has one per track and a few more
constexpr std::size_t kTrackTextLimit = 1024; // bytes of a track entry's text read
// Far beyond a CD's: a disc of 800 MB in the usual hunks of 8 frames is 43,000 hunks.
constexpr std::uint64_t kHunkLimit = std::uint64_t{1} << 22;
constexpr std::uint32_t kHunkBytesLimit = std::uint32_t{1} << 20;
constexpr unsigned kTrackPadding = 4; // every track's frames are padded to a multiple of 4

constexpr std::uint32_t kTrackTag = 0x43485432;    // "CHT2"
constexpr std::uint32_t kOldTrackTag = 0x43485452; // "CHTR"

std::string codecName(std::uint32_t codec) {
    std::string name;
    for (int i = 3; i >= 0; --i) {
        const char c = static_cast<char>((codec >> (8 * i)) & 0xFF);
        name += c >= ' ' && c <= '~' ? c : '?';
    }
    return name;
}

// Asked before decodeCdHunk, which would take any other tag for deflate.
bool isCdCodec(std::uint32_t codec) {
    return codec == kCodecCdlz || codec == kCodecCdzl || codec == kCodecCdfl;
}

// Reads leading digits and stops at the first other character: "12x" gives 12. Text that does not
// start with a digit and a number too large for 64 bits give 0.
std::uint64_t numberOf(std::string_view text) {
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "TRACK:1 TYPE:MODE2_RAW SUBTYPE:NONE FRAMES:1234 PREGAP:0 PGTYPE:MODE1 PGSUB:RW POSTGAP:0"
ChdTrack parseTrack(std::string_view text) {
    std::map<std::string, std::string, std::less<>> fields;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view field = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        const std::size_t colon = field.find(':');
        if (colon != std::string_view::npos) {
            fields[std::string(field.substr(0, colon))] = std::string(field.substr(colon + 1));
        }
    }
    ChdTrack track;
    // operator[] makes an empty entry for a field the text does not have: its number then reads as
    // 0, and an empty type counts as no data track.
    track.number = static_cast<unsigned>(numberOf(fields["TRACK"]));
    track.type = fields["TYPE"];
    track.frames = numberOf(fields["FRAMES"]);
    // A pregap type beginning with "V" marks a pregap stored in the file, before the track's data.
    if (fields["PGTYPE"].starts_with('V')) {
        // PREGAP:150 with PGTYPE:VMODE1 gives 150 here; with PGTYPE:MODE1 the count stays 0, as
        // those frames are not in the file.
        track.pregapInData = numberOf(fields["PREGAP"]);
    }
    return track;
}

// Where user data lies in a frame. With `raw` set the offset is not used: the sector's own header
// decides.
struct SectorLayout {
    bool data = false;
    bool raw = false;
    std::size_t offset = 0;
};

SectorLayout layoutOf(std::string_view type) {
    if (type == "MODE1_RAW" || type == "MODE2_RAW" || type == "MODE1/2352" || type == "MODE2/2352" ||
        type == "CDI/2352") {
        return {true, true, 0};
    }
    if (type == "MODE1" || type == "MODE2_FORM1" || type == "MODE1/2048" || type == "MODE2/2048") {
        return {true, false, 0};
    }
    if (type == "MODE2" || type == "MODE2_FORM_MIX" || type == "MODE2/2336") {
        // Mode 2 data stored without its header still begins with the 8 bytes of the subheader.
        return {true, false, 8};
    }
    // AUDIO and unknown types end up here with `data` false, and openChd passes over them.
    return {};
}

ChdOpen failure(std::string what) {
    return {nullptr, std::move(what)};
}

} // namespace

bool isChd(std::string_view start) {
    return start.starts_with(kTag);
}

ChdOpen openChd(ImageFiles& files, const std::string& name) {
    const ImageRead header = files.read(name, 0, kHeaderSize);
    if (!header.ok()) {
        return failure(header.error);
    }
    // 16 bytes reach to the end of the version field. The full size is checked after the version,
    // so that a file of another version is named as such even if its header is shorter.
    if (header.data.size() < 16 || !isChd(header.data)) {
        return failure("not a CHD file");
    }
    if (const std::uint64_t version = bigEndian(header.data, 12, 4); version != kVersion) {
        return failure("CHD version " + std::to_string(version) + "; only version 5 is read");
    }
    if (header.data.size() < kHeaderSize || bigEndian(header.data, 8, 4) != kHeaderSize) {
        return failure("the CHD header is cut short");
    }
    auto track = std::make_unique<ChdDataTrack>();
    track->files_ = &files;
    track->name_ = name;
    // Hunk kinds 0 to 3 are indexes into these four tags.
    for (std::size_t i = 0; i < 4; ++i) {
        track->codecs_[i] = static_cast<std::uint32_t>(bigEndian(header.data, 16 + 4 * i, 4));
    }
    const std::uint64_t logicalBytes = bigEndian(header.data, 32, 8);
    const std::uint64_t mapOffset = bigEndian(header.data, 40, 8);
    const std::uint64_t metadataOffset = bigEndian(header.data, 48, 8);
    const std::uint64_t hunkBytes = bigEndian(header.data, 56, 4);
    const std::uint64_t unitBytes = bigEndian(header.data, 60, 4);
    // Whole frames per hunk are what lets userData take a frame from a single hunk. Zero is ruled
    // out first, since the remainder and the hunk count divide by this size.
    if (hunkBytes == 0 || hunkBytes > kHunkBytesLimit || hunkBytes % kCdFrameSize != 0) {
        return failure("hunks of " + std::to_string(hunkBytes) + " bytes: not a CD image");
    }
    // Rounded up: 19,585 bytes in hunks of 19,584 are 2 hunks.
    const std::uint64_t hunkCount = (logicalBytes + hunkBytes - 1) / hunkBytes;
    if (hunkCount > kHunkLimit) {
        return failure("a CHD of " + std::to_string(logicalBytes) + " bytes is too large for a CD image");
    }
    track->hunkBytes_ = static_cast<std::uint32_t>(hunkBytes);

    // An empty first codec slot means that nothing is compressed, and then the map has the plain
    // form of 4 bytes per hunk.
    const bool compressed = track->codecs_[0] != 0;
    if (compressed) {
        const ImageRead mapHeader = files.read(name, mapOffset, kMapHeaderSize);
        if (!mapHeader.ok()) {
            return failure(mapHeader.error);
        }
        // A header cut short leaves the length at 0, and CompressedChdMap::open then refuses the
        // map for its size. The second read starts at the header again because open() wants header
        // and body in one piece.
        const std::uint64_t mapLength = mapHeader.data.size() == kMapHeaderSize ? bigEndian(mapHeader.data, 0, 4) : 0;
        ImageRead mapBytes =
            files.read(name, mapOffset,
                       static_cast<std::size_t>(std::min<std::uint64_t>(kMapHeaderSize + mapLength, kImageReadLimit)));
        if (!mapBytes.ok()) {
            return failure(mapBytes.error);
        }
        std::string error;
        track->compressedMap_ =
            CompressedChdMap::open(std::move(mapBytes.data), static_cast<std::uint32_t>(hunkCount),
                                   static_cast<std::uint32_t>(hunkBytes), static_cast<std::uint32_t>(unitBytes), error);
        if (!track->compressedMap_) {
            return failure(error);
        }
    } else {
        const ImageRead mapBytes = files.read(name, mapOffset, static_cast<std::size_t>(hunkCount * 4));
        if (!mapBytes.ok()) {
            return failure(mapBytes.error);
        }
        ChdMapRead map = decodeUncompressedMap(mapBytes.data, static_cast<std::uint32_t>(hunkCount),
                                               static_cast<std::uint32_t>(hunkBytes));
        if (!map.ok()) {
            return failure(map.error);
        }
        track->storedMap_ = std::move(map.hunks);
    }

    // Each entry starts with a 4-byte tag, a byte not read here, a 3-byte length and the 8-byte
    // position of the next entry; position 0 ends the list.
    std::uint64_t entry = metadataOffset;
    for (std::size_t count = 0; entry != 0; ++count) {
        if (count == kMetadataLimit) {
            return failure("more than " + std::to_string(kMetadataLimit) + " metadata entries");
        }
        const ImageRead head = files.read(name, entry, kMetadataHeaderSize);
        if (!head.ok()) {
            return failure(head.error);
        }
        if (head.data.size() < kMetadataHeaderSize) {
            return failure("the file ends inside its metadata");
        }
        const auto tag = static_cast<std::uint32_t>(bigEndian(head.data, 0, 4));
        const std::uint64_t length = bigEndian(head.data, 5, 3);
        if (tag == kTrackTag || tag == kOldTrackTag) {
            const ImageRead text =
                files.read(name, entry + kMetadataHeaderSize,
                           static_cast<std::size_t>(std::min<std::uint64_t>(length, kTrackTextLimit)));
            if (!text.ok()) {
                return failure(text.error);
            }
            std::string_view value = text.data;
            value = value.substr(0, value.find('\0'));
            track->tracks_.push_back(parseTrack(value));
        }
        entry = bigEndian(head.data, 8, 8);
    }
    if (track->tracks_.empty()) {
        return failure("no CD track list: not a CD image");
    }
    // The frame positions below are sums over earlier tracks, so the list has to be in track
    // order, whatever the order of the metadata.
    std::stable_sort(track->tracks_.begin(), track->tracks_.end(),
                     [](const ChdTrack& a, const ChdTrack& b) { return a.number < b.number; });

    std::uint64_t frame = 0;
    for (const ChdTrack& t : track->tracks_) {
        const SectorLayout layout = layoutOf(t.type);
        if (layout.data) {
            if (t.pregapInData > t.frames) {
                return failure("track " + std::to_string(t.number) + " has a pregap longer than the track");
            }
            // A track at frame 400 with 1000 frames, 150 of them pregap, gives a start of 550 and
            // 850 frames of data. The check above keeps the subtraction from wrapping.
            track->dataStartFrame_ = frame + t.pregapInData;
            track->dataFrames_ = t.frames - t.pregapInData;
            track->rawSectors_ = layout.raw;
            track->userDataOffset_ = layout.offset;
            return {std::move(track), {}};
        }
        // 1234 frames take up 1236.
        frame += (t.frames + kTrackPadding - 1) / kTrackPadding * kTrackPadding;
    }
    return failure("no data track (every track is audio)");
}

std::optional<ChdHunk> ChdDataTrack::entry(std::uint32_t number, std::string& error) {
    if (compressedMap_) {
        return compressedMap_->hunk(number, error);
    }
    if (number >= storedMap_.size()) {
        error = "hunk " + std::to_string(number) + " lies beyond the hunk map";
        return std::nullopt;
    }
    return storedMap_[number];
}

ImageRead ChdDataTrack::hunk(std::uint32_t number) {
    // With 8 frames to a hunk, reading sectors in order decompresses once for 8 of them. The start
    // value UINT32_MAX matches no mapped hunk, as the map holds at most 1 << 22. Failures are not
    // cached.
    if (number == cachedHunk_) {
        return {cached_, {}};
    }
    ImageRead read = readHunk(number);
    if (read.ok()) {
        cachedHunk_ = number;
        cached_ = read.data;
    } else if (compressedMap_) {
        // A hunk that cannot be had may come of a broken map: then that is what to say.
        if (std::string broken = compressedMap_->verify(); !broken.empty()) {
            // verify() decodes the rest of the map, so it is left until a read has failed; what it
            // finds replaces the message about the single hunk.
            read.error = std::move(broken);
        }
    }
    return read;
}

// Follows repeats in a loop, so the check value compared and the hunk named in a message belong to
// the hunk reached last, not to the one asked for.
ImageRead ChdDataTrack::readHunk(std::uint32_t number) {
    while (true) {
        std::string error;
        const std::optional<ChdHunk> found = entry(number, error);
        if (!found) {
            return {{}, error};
        }
        const ChdHunk& entry = *found;
        if (entry.kind == ChdHunk::Kind::Self) {
            // A copy of an earlier hunk: following them always ends, since each step goes back.
            if (entry.offset >= number) {
                return {{}, "hunk " + std::to_string(number) + " repeats a hunk that does not come before it"};
            }
            number = static_cast<std::uint32_t>(entry.offset);
            continue;
        }
        if (entry.kind == ChdHunk::Kind::Parent) {
            return {{}, "hunk " + std::to_string(number) + " is kept in a parent CHD file, which is not read"};
        }
        ImageRead read;
        if (entry.kind == ChdHunk::Kind::Uncompressed) {
            // Length 0 comes from the plain map alone, so there is nothing in the file to read.
            if (entry.length == 0) {
                read.data.assign(hunkBytes_, '\0');
            } else {
                read = files_->read(name_, entry.offset, hunkBytes_);
                if (read.ok() && read.data.size() < hunkBytes_) {
                    read = {{}, "the file ends inside hunk " + std::to_string(number)};
                }
            }
        } else {
            // Self, parent and uncompressed hunks are dealt with above, so the kind left is the
            // number of a codec slot.
            const std::uint32_t codec = codecs_[static_cast<std::size_t>(entry.kind)];
            if (!isCdCodec(codec)) {
                return {{},
                        "hunk " + std::to_string(number) + " uses codec \"" + codecName(codec) +
                            "\", not one of a CD image (cdlz, cdzl, cdfl)"};
            }
            read = files_->read(name_, entry.offset, entry.length);
            if (read.ok() && read.data.size() < entry.length) {
                read = {{}, "the file ends inside hunk " + std::to_string(number)};
            }
            if (read.ok()) {
                HunkDecode decoded = decodeCdHunk(codec, read.data, hunkBytes_);
                read = {std::move(decoded.data),
                        decoded.ok() ? std::string() : "hunk " + std::to_string(number) + ": " + decoded.error};
            }
        }
        // Hunks listed by a compressed map carry the check value of their data.
        if (read.ok() && compressedMap_ && crc16(read.data) != entry.crc) {
            // The check value covers the decompressed hunk, rebuilt sync and parity bytes
            // included, not the bytes as they lie in the file.
            return {{}, "hunk " + std::to_string(number) + " is damaged: its check value does not match"};
        }
        return read;
    }
}

// `sector` counts from the first frame after the stored pregap.
ImageRead ChdDataTrack::userData(std::uint32_t sector) {
    if (sector >= dataFrames_) {
        return {{}, "sector " + std::to_string(sector) + " lies beyond the data track"};
    }
    // Sector 10 of a track at frame 0 is byte 24,480: hunk 1, offset 4896 with hunks of 19,584
    // bytes.
    const std::uint64_t byte = (dataStartFrame_ + sector) * kCdFrameSize;
    const ImageRead frames = hunk(static_cast<std::uint32_t>(byte / hunkBytes_));
    if (!frames.ok()) {
        return frames;
    }
    const std::string_view frame = std::string_view(frames.data).substr(byte % hunkBytes_, kCdSectorData);
    if (!rawSectors_) {
        return {std::string(frame.substr(userDataOffset_, kUserDataSize)), {}};
    }
    std::string error;
    // Empty data is how rawUserData reports failure, with the reason in `error`.
    const std::string_view data = rawUserData(frame, error);
    if (data.empty()) {
        return {{}, "sector " + std::to_string(sector) + ": " + error};
    }
    return {std::string(data), {}};
}

} // namespace kiv
