#pragma once
// A disc's game ID and standard name: from its boot line, and where that names no serial, from the
// checksum of its first data track's file as a DAT knows it.

#include "interchange/disc/dat_file.h"
#include "interchange/disc/disc_image.h"

#include <functional>
#include <string>

namespace kiv {

struct DiscLookup {
    std::string id;          // the serial: the boot line's, or the DAT's for a disc found by its checksum
    std::string datName;     // the DAT's name of the disc (UTF-8), empty without a DAT or when it lacks the disc
    bool byChecksum = false; // the disc was found by its track's checksum
    std::string error;       // why there is no ID
    bool ok() const { return error.empty(); }
};

using ChecksumProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// `dat` may be null. The track file is read whole only when the boot line gives no serial.
DiscLookup lookUpDisc(ImageFiles& files, const DiscIdentity& disc, const DatTable* dat,
                      const ChecksumProgress& progress = {});

} // namespace kiv
