#include "files/line_chunks.h"

#include "base/text.h"

namespace kiv {

ReadResult readLinesInChunks(FileSystem& fs, const std::filesystem::path& path,
                             const std::function<void(std::string_view lines)>& lines, std::string& rest) {
    // The line begun after the last CR LF of a chunk waits in `rest` for its end.
    rest.clear();
    return fs.readInChunks(path, [&](std::string_view chunk) {
        if (!rest.empty() && !chunk.empty()) {
            // The line's CR LF may begin with the last byte of the chunk before.
            std::size_t end = 1;
            if (rest.back() != '\r' || chunk.front() != '\n') {
                const std::size_t crLf = findCrLf(chunk, 0);
                if (crLf == npos) {
                    rest.append(chunk);
                    return;
                }
                end = crLf + 2;
            }
            rest.append(chunk.substr(0, end));
            lines(rest);
            rest.clear();
            chunk.remove_prefix(end);
        }
        const std::size_t last = chunk.rfind(kCrLf);
        const std::size_t lastLine = last == npos ? 0 : last + 2;
        if (lastLine > 0) {
            lines(chunk.substr(0, lastLine));
        }
        rest.assign(chunk.substr(lastLine));
    });
}

} // namespace kiv
