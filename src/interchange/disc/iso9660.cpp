/*
 * Finds SYSTEM.CNF on a data track by following the ISO 9660 structures: the primary volume
 * descriptor gives the extent of the root directory, a record there gives the extent of the file,
 * and the file's sectors are then read in order. Everything comes through DataTrack::userData, so
 * the container of the image does not matter here. Lengths taken from the disc are capped before
 * they drive a loop.
 */
#include "interchange/disc/iso9660.h"

#include "base/text_case.h"

#include <algorithm>

namespace kiv {

namespace {

constexpr std::uint32_t kFirstVolumeDescriptor = 16;
constexpr std::uint32_t kVolumeDescriptorLimit = 32;
constexpr unsigned char kPrimaryVolume = 1;
constexpr unsigned char kSetTerminator = 255;
constexpr std::size_t kRootRecord = 156;
constexpr unsigned char kDirectoryFlag = 0x02;

// The caller must make sure that four bytes are there from `at` on.
std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

struct Extent {
    std::uint32_t sector = 0;
    std::uint32_t length = 0;
};

// A directory record's extent: its first sector and its length in bytes.
Extent extentOf(std::string_view record) {
    // ISO 9660 stores both numbers twice, little-endian first and big-endian after it; these
    // offsets pick the little-endian copies.
    return {littleEndian32(record, 2), littleEndian32(record, 10)};
}

bool isSystemCnf(std::string_view name) {
    return equalsNoCase(name, "SYSTEM.CNF") || equalsNoCase(name, "SYSTEM.CNF;1");
}

// Fills `root` only on success. The descriptors are looked through from sector 16 to 47 at most,
// so a track that lacks a terminator cannot keep the loop going.
ImageRead rootDirectory(DataTrack& track, Extent& root) {
    for (std::uint32_t sector = kFirstVolumeDescriptor; sector < kFirstVolumeDescriptor + kVolumeDescriptorLimit;
         ++sector) {
        ImageRead descriptor = track.userData(sector);
        if (!descriptor.ok()) {
            return descriptor;
        }
        const std::string_view bytes = descriptor.data;
        if (bytes.substr(1, 5) != "CD001") {
            return {{}, "no ISO 9660 file system (no volume descriptor at sector " + std::to_string(sector) + ")"};
        }
        if (static_cast<unsigned char>(bytes[0]) == kPrimaryVolume) {
            root = extentOf(bytes.substr(kRootRecord, 34));
            return descriptor;
        }
        if (static_cast<unsigned char>(bytes[0]) == kSetTerminator) {
            break;
        }
    }
    return {{}, "no ISO 9660 file system (no primary volume descriptor)"};
}

// The extent of SYSTEM.CNF in the directory sector, when it is there.
std::optional<Extent> findInSector(std::string_view sector) {
    std::size_t at = 0;
    // A record has 33 fixed bytes before its name, so fewer than 34 left cannot hold one.
    while (at + 33 < sector.size()) {
        const auto length = static_cast<unsigned char>(sector[at]);
        if (length == 0) {
            break; // the rest of the sector is padding: records never cross a sector's end
        }
        // A damaged length ends the search of this sector; following it could read outside the
        // sector or land in the middle of a record.
        if (length < 34 || at + length > sector.size()) {
            break;
        }
        const std::string_view record = sector.substr(at, length);
        const auto nameLength = static_cast<unsigned char>(record[32]);
        // Byte 32 holds the name's length and is checked against the record before the name is cut
        // out. "SYSTEM.CNF;1" has 12 characters, so its record needs at least 45 bytes. A
        // directory of that name is passed over.
        if (33 + std::size_t{nameLength} <= record.size() && (record[25] & kDirectoryFlag) == 0 &&
            isSystemCnf(record.substr(33, nameLength))) {
            return extentOf(record);
        }
        at += length;
    }
    return std::nullopt;
}

} // namespace

ImageRead readSystemCnf(DataTrack& track, std::size_t limit) {
    Extent root;
    if (ImageRead descriptor = rootDirectory(track, root); !descriptor.ok()) {
        return descriptor;
    }
    // Rounds up, so a directory that fills its last sector only in part has that sector searched
    // too.
    const std::uint32_t sectors =
        std::min<std::uint32_t>((root.length + kUserDataSize - 1) / kUserDataSize, kRootDirectorySectorLimit);
    std::optional<Extent> file;
    for (std::uint32_t i = 0; i < sectors && !file; ++i) {
        ImageRead directory = track.userData(root.sector + i);
        if (!directory.ok()) {
            return {{}, "root directory: " + directory.error};
        }
        file = findInSector(directory.data);
    }
    if (!file) {
        return {{}, "no SYSTEM.CNF in the root directory"};
    }
    // An empty file gives an empty content and no error, since the loop below then reads nothing.
    const std::size_t wanted = std::min<std::size_t>(file->length, limit);
    std::string content;
    for (std::uint32_t i = 0; content.size() < wanted; ++i) {
        ImageRead sector = track.userData(file->sector + i);
        if (!sector.ok()) {
            return {{}, "SYSTEM.CNF: " + sector.error};
        }
        content += sector.data;
    }
    // Whole sectors were appended, so the tail beyond the file's end or the limit is cut off: a
    // file of 70 bytes leaves 70, not the full sector.
    content.resize(wanted);
    return {std::move(content), {}};
}

} // namespace kiv
