/*
 * Splits a database text into leading lines, game blocks and a closing line, and joins such parts
 * into one text again. The closing line is taken off first; the rest is the body, cut at each line
 * that begins with '#'. The two public splits share this path and differ only in whether an
 * unended last line gets its CR LF before the cutting or after it, which decides if a bare last
 * header line counts as a game.
 */
#include "database_shape.h"

namespace kiv::fuzz {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool isClosingLine(std::string_view text, std::size_t at) {
    // Exactly six bytes must be left, .end in any letter case and its CR LF, so .END at the very
    // end of the text is not a closing line.
    if (text.size() - at != 6 || text.substr(at + 4) != kCrLf) {
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = text[at + i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        if (lower != ".end"[i]) {
            return false;
        }
    }
    return true;
}

// Line starts of the text, in order; the text after the last CR LF counts as a line when not empty.
std::vector<std::size_t> lineStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (at < text.size()) {
        starts.push_back(at);
        const std::size_t end = text.find(kCrLf, at);
        if (end == std::string_view::npos) {
            break;
        }
        at = end + 2;
    }
    return starts;
}

Shape shapeOf(std::string_view text, bool lastLineEnded) {
    Shape shape;
    std::size_t bodySize = text.size();
    const std::vector<std::size_t> starts = lineStarts(text);
    if (!starts.empty() && isClosingLine(text, starts.back())) {
        bodySize = starts.back();
        shape.closing.assign(text.substr(bodySize));
    }
    std::string body(text.substr(0, bodySize));
    if (lastLineEnded && !body.empty() && !body.ends_with(kCrLf)) {
        body.append(kCrLf);
    }
    std::vector<std::size_t> headers;
    for (const std::size_t start : lineStarts(body)) {
        if (body[start] == '#') {
            headers.push_back(start);
        }
    }
    shape.leading = body.substr(0, headers.empty() ? body.size() : headers.front());
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const std::size_t end = i + 1 < headers.size() ? headers[i + 1] : body.size();
        std::string block = body.substr(headers[i], end - headers[i]);
        // A text ending in #B#2 gives the last block #B#2 with CR LF when lastLineEnded is set,
        // and no block for it when it is not.
        if (block.find(kCrLf) == std::string::npos) {
            break; // a last header line without its CR LF
        }
        if (!block.ends_with(kCrLf)) {
            block.append(kCrLf);
        }
        shape.blocks.push_back(std::move(block));
        shape.starts.push_back(headers[i]);
    }
    return shape;
}

} // namespace

Shape openShape(std::string_view text) {
    return shapeOf(text, true);
}

Shape mergedShape(std::string_view text) {
    return shapeOf(text, false);
}

std::string joined(const Shape& shape) {
    std::string text = shape.leading;
    for (const std::string& block : shape.blocks) {
        text += block;
    }
    return text + shape.closing;
}

BlockCounts countBlocks(const std::vector<std::string>& blocks) {
    BlockCounts counts;
    for (const std::string& block : blocks) {
        ++counts[block];
    }
    return counts;
}

std::string_view headerLine(std::string_view block) {
    // The block must hold a CR LF, which shapeOf sees to: npos + 2 would wrap round to a length of
    // 1.
    return block.substr(0, block.find(kCrLf) + 2);
}

} // namespace kiv::fuzz
