/*
 * Settles a disc's serial in two stages, the cheap one first: the ID from the boot line, and
 * failing that a match of the track file's size and checksums against the DAT. A stage that cannot
 * go on returns early with the reason in the error. The DAT is optional, and without it the boot
 * line alone decides.
 */
#include "interchange/disc/disc_lookup.h"

#include "interchange/disc/file_checksums.h"

namespace kiv {

namespace {

// Covers two cases: a boot line was read but its ID has no serial's shape, or no boot line was
// found and disc.error already tells why.
std::string noSerial(const DiscIdentity& disc) {
    return disc.ok() ? "SYSTEM.CNF's first line \"" + disc.bootLine + "\" names no serial" : disc.error;
}

} // namespace

DiscLookup lookUpDisc(ImageFiles& files, const DiscIdentity& disc, const DatTable* dat,
                      const ChecksumProgress& progress) {
    DiscLookup found;
    if (disc.ok() && looksLikeSerial(disc.id)) {
        found.id = disc.id;
        // The serial stands without the DAT, which only adds the name here: a null DAT or an
        // unlisted serial leaves datName empty and is no error.
        if (dat) {
            const std::vector<const DatDisc*> discs = dat->discsOfSerial(disc.id);
            if (!discs.empty()) {
                found.datName = discs.front()->name;
            }
        }
        return found;
    }
    if (!dat) {
        found.error = noSerial(disc);
        return found;
    }
    if (disc.trackFile.empty()) {
        found.error = noSerial(disc) + "; this kind of image has no track file whose checksum a DAT lists";
        return found;
    }
    const auto unreadable = [&](const std::string& why) {
        found.error = noSerial(disc) + "; " + disc.trackFile + " cannot be read for its checksum: " + why;
        return found;
    };
    const auto unknown = [&] {
        found.error = noSerial(disc) + ", and the DAT lists no track of the size and checksum of " + disc.trackFile;
        return found;
    };
    // A whole image is read only when the DAT has a track of its size, and read again for the SHA-1 only
    // when its CRC-32 is shared.
    std::string error;
    const std::optional<std::uint64_t> size = files.length(disc.trackFile, error);
    if (!size) {
        return unreadable(error);
    }
    if (!dat->listsTrackOfSize(*size)) {
        return unknown();
    }
    FileChecksums sums = checksumFile(files, disc.trackFile, progress, false);
    if (!sums.ok()) {
        return unreadable(sums.error);
    }
    // With no SHA-1 computed yet, this match goes by size and CRC-32, so more than one disc may
    // come back.
    std::vector<const DatDisc*> discs = dat->discsOfTrack(sums.size, sums.crc32, {});
    if (discs.size() > 1) {
        sums = checksumFile(files, disc.trackFile, progress);
        if (!sums.ok()) {
            return unreadable(sums.error);
        }
        discs = dat->discsOfTrack(sums.size, sums.crc32, sums.sha1);
    }
    if (discs.empty()) {
        return unknown();
    }
    const DatDisc& match = *discs.front();
    // Set before the serials are looked at, so a match without a serial still reports its name
    // next to the error.
    found.byChecksum = true;
    found.datName = match.name;
    if (match.serials.empty()) {
        found.error = "found by its checksum as \"" + match.name + "\", for which the DAT gives no serial";
        return found;
    }
    found.id = match.serials.front();
    return found;
}

} // namespace kiv
