#pragma once
// A file read in pieces of whole lines that any thread may read, each into a buffer of its own: how a
// scan of a whole file runs on several threads without holding the file.

#include "files/file_system.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

struct LinePiece {
    std::uint64_t offset = 0; // of the first line in the file
    // The lines that begin in the piece's part of the file, each ended by CR LF; a line that runs on past
    // the part is read to its end.
    std::string_view lines;
    // What follows the file's last CR LF (no line), for the piece that meets the end of the file.
    std::string_view rest;
};

class LinePieces {
public:
    // Opens the file, to be cut into parts of `partSize` bytes; nothing, with the system's reason in
    // `error`, when it cannot be read.
    static std::optional<LinePieces> open(FileSystem& fs, const std::filesystem::path& path, std::size_t partSize,
                                          std::string& error);

    std::size_t count() const { return count_; }
    // Reads piece `index` into `buffer`, which the piece's views point into; false, with the system's
    // reason in `error`, when the file cannot be read. The last piece reads on to the end of the file,
    // should the file have grown, up to kReadLimit bytes in all.
    bool read(std::size_t index, std::string& buffer, LinePiece& piece, std::string& error) const;

private:
    LinePieces(std::unique_ptr<PositionalFile> file, std::size_t partSize);

    std::shared_ptr<const PositionalFile> file_;
    std::size_t partSize_;
    std::size_t count_;
};

} // namespace kiv
