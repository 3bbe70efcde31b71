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
    std::string utf8;
    Source source = Source::Utf8;
    bool byteOrderMark = false; // the file began with one (UTF-8 or UTF-16)
};

// The file's text as UTF-8: a UTF-8 byte order mark is removed, a file that starts with a UTF-16 byte
// order mark is decoded from UTF-16, and any other text that is not valid UTF-8 is read as Windows-1252.
DecodedText decodeForeignText(std::string_view bytes);

// True when the text is valid UTF-8.
bool isValidUtf8(std::string_view text);

// The lines of a text split at LF only; the text after the last LF is a line when it is not empty.
std::vector<std::string_view> splitAtLineFeeds(std::string_view text);

// Removes the characters of `set` at both ends.
std::string_view trimSet(std::string_view text, std::string_view set);
// Tab, LF, VT, FF, CR and space: the white space of C's isspace.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
inline std::string_view trimWhiteSpace(std::string_view text) {
    return trimSet(text, kWhiteSpace);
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

} // namespace kiv
