/*
 * Runs a file through CRC-32 and, on request, SHA-1 in a single pass, holding one chunk in memory
 * at a time. A failed length or read returns early with the error set, and the size and checksums
 * then keep their defaults.
 */
#include "interchange/disc/file_checksums.h"

#include "interchange/disc/sha1.h"

#include <zlib.h>

namespace kiv {

namespace {

constexpr std::size_t kChunk = std::size_t{4} << 20;

} // namespace

FileChecksums checksumFile(ImageFiles& files, const std::string& name,
                           const std::function<void(std::uint64_t, std::uint64_t)>& progress, bool withSha1) {
    FileChecksums sums;
    const std::optional<std::uint64_t> length = files.length(name, sums.error);
    if (!length) {
        return sums;
    }
    Sha1 sha1;
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t done = 0;
    while (done < *length) {
        const ImageRead chunk = files.read(name, done, kChunk);
        if (!chunk.ok()) {
            sums.error = chunk.error;
            return sums;
        }
        if (chunk.data.empty()) {
            break; // the file grew shorter while it was read
        }
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data.data()), static_cast<uInt>(chunk.data.size()));
        if (withSha1) {
            sha1.update(chunk.data);
        }
        done += chunk.data.size();
        if (progress) {
            progress(done, *length);
        }
    }
    // Counts the bytes that went into the checksums, not the length asked for at the start, so
    // size and checksums describe the same data even when the loop ended early.
    sums.size = done;
    sums.crc32 = static_cast<std::uint32_t>(crc);
    if (withSha1) {
        sums.sha1 = sha1.hexDigest();
    }
    return sums;
}

} // namespace kiv
