/*
 * Finds the lines that structure a database text and cuts it into game blocks by byte offset. The
 * searches rest on findLineStartingWith, and npos marks a miss; as the largest offset it also
 * drops out when std::min picks the nearest boundary. The closing-line functions share isClosed as
 * their test, and only the functions taking a mutable string change the text.
 */
#include "database/layout.h"

#include "base/text.h"
#include "base/text_case.h"

#include <algorithm>
#include <cstring>

namespace kiv {

GameKey splitHeader(std::string_view headerLine) {
    // The min keeps an empty line legal, since substr(1) on an empty view would throw.
    const std::string_view rest = headerLine.substr(std::min<std::size_t>(1, headerLine.size()));
    return GameKey::parse(rest).value_or(GameKey{rest, {}});
}

std::string gameKey(std::string_view headerLine) {
    return splitHeader(headerLine).format();
}

std::optional<std::string> firstGameOfId(std::string_view text, std::string_view id) {
    std::optional<std::string> found;
    forEachHeaderLine(text, [&](std::size_t, std::string_view line) {
        // The walk cannot be stopped early, so `!found` is what keeps a later game with the same
        // ID from replacing the first.
        if (!found && equalsNoCase(splitHeader(line).id, id)) {
            found = gameKey(line);
        }
    });
    return found;
}

std::size_t findLineStartingWith(std::string_view text, char c, std::size_t from) {
    const char* base = text.data();
    while (from < text.size()) {
        const void* hit = std::memchr(base + from, c, text.size() - from);
        if (!hit) {
            return npos;
        }
        const auto pos = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        // A hit inside a line is skipped: in "a#b" CR LF "#c" the "#" at 1 is rejected and the one
        // at 5 returned.
        if (atLineStart(text, pos)) {
            return pos;
        }
        from = pos + 1;
    }
    return npos;
}

namespace {

// First line that is exactly `line` + CR LF, `line` being a header line. Only the lines that begin with
// "#" are compared, each up to its first difference, so the search stays linear whatever the lines hold.
std::size_t findWholeLine(std::string_view text, std::string_view line) {
    if (line.find(kCrLf) != npos) {
        return npos; // it would match a run of lines
    }
    std::string needle;
    needle.reserve(line.size() + 2);
    needle.append(line).append(kCrLf);
    for (std::size_t pos = findLineStartingWith(text, '#'); pos != npos;
         pos = findLineStartingWith(text, '#', pos + 1)) {
        if (text.substr(pos, needle.size()) == needle) {
            return pos;
        }
    }
    return npos;
}

} // namespace

std::size_t findGameBlock(std::string_view text, std::string_view key) {
    std::string header = headerLineOfKey(key);
    std::size_t found = findWholeLine(text, header);
    if (const std::optional<GameKey> parts = GameKey::parse(key); parts && parts->id.empty()) {
        // Dropping the final "#" gives the header's other spelling; whichever of the two stands
        // earlier in the text wins.
        header.pop_back();
        found = std::min(found, findWholeLine(text, header));
    }
    return found;
}

std::size_t endOfLastLine(std::string_view text) {
    const std::size_t last = text.rfind(kCrLf);
    return last == npos ? 0 : last + 2;
}

std::size_t blockEnd(std::string_view text, std::size_t start) {
    const std::size_t headerEnd = findCrLf(text, start);
    if (headerEnd == npos) {
        return text.size();
    }
    // Searching from past the header's own CR LF keeps the block from ending at its own "#".
    std::size_t end = std::min(findLineStartingWith(text, '#', headerEnd + 2), endOfLastLine(text));
    return std::min(end, closingLineStart(text));
}

bool isClosed(std::string_view text) {
    if (!endsWithNoCase(text, kClosingLine)) {
        return false;
    }
    // Without this test a last line such as "x.end" would count as closing.
    return atLineStart(text, text.size() - kClosingLine.size());
}

std::size_t closingLineStart(std::string_view text) {
    return isClosed(text) ? text.size() - kClosingLine.size() : npos;
}

std::string_view withoutClosingLine(std::string_view text) {
    return isClosed(text) ? text.substr(0, text.size() - kClosingLine.size()) : text;
}

void closeText(std::string& text) {
    text.append(closingSuffix(text));
}

std::string closingSuffix(std::string_view text) {
    std::string suffix;
    if (isClosed(text)) {
        return suffix;
    }
    if (!text.empty() && !endsWithCrLf(text)) {
        suffix.append(kCrLf);
    }
    suffix.append(kClosingLine);
    return suffix;
}

void endLastLine(std::string& text) {
    if (!text.empty() && !endsWithCrLf(text)) {
        text.append(kCrLf);
    }
}

void completeClosingLine(std::string& text) {
    const std::size_t tail = endOfLastLine(text);
    // The whole tail must match, so "x.end" is left alone. Run this before closeText, which would
    // otherwise add a second closing line after an unterminated ".end".
    if (equalsNoCase(std::string_view(text).substr(tail), ".end")) {
        text.append(kCrLf);
    }
}

} // namespace kiv
