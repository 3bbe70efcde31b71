#include "files/file_reading.h"

#include "base/large_text.h"

#include <algorithm>
#include <memory>
#include <new>

namespace kiv {

ReadResult readUpTo(const ReadSome& readSome, std::size_t expectedSize, std::size_t limit, bool whole,
                    const ReadKnownSize& readKnown) {
    ReadResult result;
    // Room for one byte beyond the limit tells a file of exactly the limit from a longer one.
    const std::size_t cap = whole ? limit + 1 : limit;
    const std::size_t expected = std::min(expectedSize, limit);
    try {
        // One byte of room beyond the expected size lets the read that meets the end of the file land
        // without growing the buffer, which would copy the whole text once more.
        const std::size_t room = std::min(cap, expected + 1);
        reserveLargeText(result.data, room);
        result.data.resize(room);
        std::size_t filled = 0;
        if (readKnown && expected > 0) {
            const std::optional<std::size_t> read = readKnown(result.data.data(), expected, result.error);
            if (!read) {
                result.data.clear();
                return result;
            }
            filled = *read;
        }
        while (filled < cap) {
            if (filled == result.data.size()) {
                // The file grew, or its size is unknown (a pipe, a device): read on in growing chunks.
                result.data.resize(std::min(cap, std::max(filled * 2, filled + 65536)));
            }
            const std::optional<std::size_t> got =
                readSome(result.data.data() + filled, result.data.size() - filled, result.error);
            if (!got) {
                result.data.clear();
                return result;
            }
            if (*got == 0) {
                break;
            }
            filled += *got;
        }
        if (whole && filled > limit) {
            result.data = {};
            result.error = kTooLarge;
            return result;
        }
        result.data.resize(filled);
    } catch (const std::bad_alloc&) {
        result.data = {};
        result.error = kOutOfMemory;
        return result;
    }
    result.ok = true;
    return result;
}

ReadResult readInChunksWith(const ReadSome& readSome, const std::function<void(std::string_view)>& take) {
    ReadResult result;
    // Small enough to stay in the processor cache between the read and the scan of each chunk: at
    // 64 KiB the listing runs as fast as grep, at 256 KiB it takes 1.7 times as long.
    constexpr std::size_t kChunk = 64 * 1024;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
    std::uintmax_t total = 0;
    for (;;) {
        const std::optional<std::size_t> got = readSome(buffer.get(), kChunk, result.error);
        if (!got) {
            return result;
        }
        if (*got == 0) {
            break;
        }
        total += *got;
        if (total > kReadLimit) {
            result.error = kTooLarge;
            return result;
        }
        take(std::string_view(buffer.get(), *got));
    }
    result.ok = true;
    return result;
}

} // namespace kiv
