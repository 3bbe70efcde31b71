#pragma once
// Conversion between the database's Windows-1252 bytes and Unicode. The five bytes that Windows-1252
// leaves unassigned map to the C1 controls of the same value, so every byte round-trips.

// The UTF-8 steps it is made of, appendUtf8 and utf8CodePointAt, are in base/utf8.h.
#include "base/utf8.h"

#include <optional>
#include <string>
#include <string_view>

namespace kiv {

char32_t unicodeOfByte(unsigned char byte);
// The byte that holds the code point, or nothing when Windows-1252 cannot hold it.
std::optional<unsigned char> byteOfUnicode(char32_t codePoint);

std::string toUtf8(std::string_view bytes);
// Windows-1252 bytes of a UTF-8 text; nothing when the text is not valid UTF-8 or holds a character
// that Windows-1252 cannot hold.
std::optional<std::string> fromUtf8(std::string_view utf8);

} // namespace kiv
