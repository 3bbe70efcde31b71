#include "files/line_pieces.h"

#include "base/text.h"

#include <algorithm>

namespace kiv {

LinePieces::LinePieces(std::unique_ptr<PositionalFile> file, std::size_t partSize)
    : file_(std::move(file)), partSize_(std::max<std::size_t>(partSize, 1)),
      count_(std::max<std::size_t>(1, static_cast<std::size_t>((file_->size() + partSize_ - 1) / partSize_))) {}

std::optional<LinePieces> LinePieces::open(FileSystem& fs, const std::filesystem::path& path, std::size_t partSize,
                                           std::string& error) {
    PositionalOpenResult opened = fs.openForPositionalReads(path);
    if (!opened.file) {
        error = std::move(opened.error);
        return std::nullopt;
    }
    return LinePieces(std::move(opened.file), partSize);
}

bool LinePieces::read(std::size_t index, std::string& buffer, LinePiece& piece, std::string& error) const {
    piece = {};
    const std::uint64_t begin = std::uint64_t{index} * partSize_;
    const bool last = index + 1 == count_;
    // The two bytes before the part tell whether a line begins right at its start.
    const std::uint64_t from = begin >= 2 ? begin - 2 : 0;
    const auto lead = static_cast<std::size_t>(begin - from);
    std::size_t filled = 0;
    bool atEnd = false;
    // Reads up to `want` more bytes into the buffer; meeting the end of the file sets `atEnd`.
    const auto readMore = [&](std::size_t want) {
        if (from + filled + want > kReadLimit) {
            want = static_cast<std::size_t>(kReadLimit + 1 - (from + filled));
        }
        if (buffer.size() < filled + want) {
            buffer.resize(filled + want);
        }
        while (want > 0) {
            const std::optional<std::size_t> got = file_->readAt(from + filled, buffer.data() + filled, want, error);
            if (!got) {
                return false;
            }
            if (*got == 0) {
                atEnd = true;
                break;
            }
            filled += *got;
            want -= *got;
        }
        if (from + filled > kReadLimit) {
            error = kTooLarge;
            return false;
        }
        return true;
    };
    // The part and a little more, where the line at its end most likely ends.
    constexpr std::size_t kMargin = 4096;
    if (!readMore(static_cast<std::size_t>(begin + partSize_ - from) + kMargin)) {
        return false;
    }
    const auto text = [&] { return std::string_view(buffer.data(), filled); };
    std::size_t first = 0; // the first line that begins in the part, in the buffer
    if (begin > 0) {
        const bool lineAtStart = lead == 2 && filled >= 2 && buffer[0] == '\r' && buffer[1] == '\n';
        const std::size_t crLf = lineAtStart ? 0 : findCrLf(text(), lead - 1);
        first = crLf == npos ? npos : crLf + 2;
    }
    const std::size_t partEnd = static_cast<std::size_t>(begin + partSize_ - from);
    if (first == npos || (!last && first >= partEnd)) {
        return true; // no line begins in the part
    }
    // The lines end where the first line that begins after the part begins, or at the file's last CR LF.
    std::size_t searchFrom = last ? npos : std::max(first, partEnd - std::min<std::size_t>(partEnd, 2));
    for (;;) {
        if (searchFrom != npos) {
            if (const std::size_t crLf = findCrLf(text(), searchFrom); crLf != npos) {
                piece.lines = text().substr(first, crLf + 2 - first);
                break;
            }
            searchFrom = std::max(first, filled - std::min<std::size_t>(filled, 1));
        }
        if (atEnd) {
            const std::size_t crLf = text().substr(first).rfind(kCrLf);
            const std::size_t linesEnd = crLf == npos ? first : first + crLf + 2;
            piece.lines = text().substr(first, linesEnd - first);
            piece.rest = text().substr(linesEnd);
            break;
        }
        if (!readMore(std::max(partSize_ + kMargin, filled))) {
            return false;
        }
    }
    piece.offset = from + first;
    return true;
}

} // namespace kiv
