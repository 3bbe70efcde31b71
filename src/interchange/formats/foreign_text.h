#pragma once
// The text of other programs' cheat files: bytes in UTF-8 (maybe with a byte order mark), UTF-16 or a
// Windows code page, lines ended by LF (a CR before it is part of the line), and the way back into the
// database's Windows-1252 bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct DecodedText {
    enum class Source {
        Utf8,        // valid UTF-8
        Utf16,       // UTF-16 (LE or BE) after its byte order mark
        Windows1252, // not valid UTF-8: taken as Windows-1252, which any byte is
    };
    Source source = Source::Utf8;
    bool byteOrderMark = false; // the file began with one (UTF-8 or UTF-16)
    std::string_view bytes;     // the file's bytes after the byte order mark, when they are the text
    std::string converted;      // the text, when it had to be converted
    bool isConverted = false;

    // The text as UTF-8; a view into the file's bytes or into this object.
    std::string_view utf8() const { return isConverted ? std::string_view(converted) : bytes; }
};

// The file's text as UTF-8: a UTF-8 byte order mark is removed, a file that starts with a UTF-16 byte
// order mark is decoded from UTF-16, and any other text that is not valid UTF-8 is read as Windows-1252.
// Valid UTF-8 is not copied: the bytes must outlive the result.
DecodedText decodeForeignText(std::string_view bytes);

// Calls `visit(line)` for each line of the text split at LF only, as splitAtLineFeeds gives them, until
// `visit` returns false.
template <typename Visit> void forEachLineFeedLine(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        if (!visit(text.substr(start, end - start))) {
            return;
        }
        start = end + 1;
    }
    if (start < text.size()) {
        visit(text.substr(start));
    }
}

// True when the text is valid UTF-8.
bool isValidUtf8(std::string_view text);

// The lines of a text split at LF only; the text after the last LF is a line when it is not empty.
std::vector<std::string_view> splitAtLineFeeds(std::string_view text);

// Removes the characters for which `trimmed` is true at both ends.
template <typename Trimmed> std::string_view trimIf(std::string_view text, Trimmed&& trimmed) {
    std::size_t first = 0, end = text.size();
    while (first < end && trimmed(text[first])) {
        ++first;
    }
    while (end > first && trimmed(text[end - 1])) {
        --end;
    }
    return text.substr(first, end - first);
}

// Removes the characters of `set` at both ends.
std::string_view trimSet(std::string_view text, std::string_view set);
// Tab, LF, VT, FF, CR and space: the white space of C's isspace.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
inline std::string_view trimWhiteSpace(std::string_view text) {
    return trimIf(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

struct DatabaseText {
    std::string bytes;     // Windows-1252
    bool replaced = false; // a character that Windows-1252 cannot hold became "_"
};

// Windows-1252 bytes of a UTF-8 text, each character that Windows-1252 cannot hold (and each byte that
// is not part of valid UTF-8) replaced by "_".
DatabaseText databaseTextOf(std::string_view utf8);

// The text with every control character (0x00-0x1F, 0x7F) replaced by a space; true when one was.
bool blankControls(std::string& text);

// A UTF-8 text cut to at most `bytes` bytes, at a character's start.
std::string cutUtf8(std::string text, std::size_t bytes);

} // namespace kiv
