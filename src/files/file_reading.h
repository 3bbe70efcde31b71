#pragma once
// How the real file layers read a file, whatever the system: the limits, the growing buffer and the
// chunks are the same everywhere; only the call that reads some bytes differs.

#include "files/file_system.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// The reason given when the memory for a file's text cannot be had.
inline constexpr std::string_view kOutOfMemory = "Cannot allocate memory";

// Reads up to `room` bytes into `into` and gives how many, 0 at the end of the file; nothing on an
// error, with the system's reason in `reason`.
using ReadSome = std::function<std::optional<std::size_t>(char* into, std::size_t room, std::string& reason)>;

// Reads the first `size` bytes of the file into `into` as fast as the system can, and leaves the file's
// offset behind them; gives how many bytes were read (fewer when the file is shorter now), or nothing,
// with the system's reason in `reason`.
using ReadKnownSize = std::function<std::optional<std::size_t>(char* into, std::size_t size, std::string& reason)>;

// Reads up to `limit` bytes, into a buffer made for `expectedSize` (the size of a regular file, 0 when
// it has none): those bytes with `readKnown` when there is one, the rest with `readSome`. `whole`: more
// than `limit` bytes is refused as too large rather than cut.
ReadResult readUpTo(const ReadSome& readSome, std::size_t expectedSize, std::size_t limit, bool whole,
                    const ReadKnownSize& readKnown = {});

// Reads to the end in chunks through one reused buffer and hands each to `take`; more than kReadLimit
// bytes in all is refused as too large.
ReadResult readInChunksWith(const ReadSome& readSome, const std::function<void(std::string_view chunk)>& take);

} // namespace kiv
