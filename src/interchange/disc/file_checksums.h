#pragma once
// The checksums by which a DAT file knows a disc's track: size, CRC-32 and SHA-1 of the whole file.

#include "interchange/disc/image_files.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kiv {

struct FileChecksums {
    std::uint64_t size = 0;
    std::uint32_t crc32 = 0;
    std::string sha1; // 40 lower-case hex digits
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads the file once, in chunks; `progress` hears the bytes done and the file's size after each. The
// SHA-1, which takes most of the time, is left empty unless `withSha1`.
FileChecksums checksumFile(ImageFiles& files, const std::string& name,
                           const std::function<void(std::uint64_t done, std::uint64_t total)>& progress = {},
                           bool withSha1 = true);

} // namespace kiv
