#pragma once
// Conversion between the database's Windows-1252 bytes and Unicode. The five bytes that Windows-1252
// leaves unassigned map to the C1 controls of the same value, so every byte round-trips.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kiv {

char32_t unicodeOfByte(unsigned char byte);
// The byte that holds the code point, or nothing when Windows-1252 cannot hold it.
std::optional<unsigned char> byteOfUnicode(char32_t codePoint);

std::string toUtf8(std::string_view bytes);
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);
// The code point of the UTF-8 sequence that starts at `at` and its length in bytes; nothing for a byte
// that does not start a valid sequence (overlong forms, surrogates and values past U+10FFFF are not).
std::optional<std::pair<char32_t, std::size_t>> utf8CodePointAt(std::string_view utf8, std::size_t at);
// Windows-1252 bytes of a UTF-8 text; nothing when the text is not valid UTF-8 or holds a character
// that Windows-1252 cannot hold.
std::optional<std::string> fromUtf8(std::string_view utf8);

} // namespace kiv
