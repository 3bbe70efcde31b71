#pragma once
// UTF-8 one character at a time, and UTF-16, the form in which Windows gives the command line and
// shows text on a console.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kiv {

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);
// The code point of the UTF-8 sequence that starts at `at` and its length in bytes; nothing for a byte
// that does not start a valid sequence (a stray or missing continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF).
std::optional<std::pair<char32_t, std::size_t>> utf8CodePointAt(std::string_view utf8, std::size_t at);

// The length of the start of `text` that ends with a whole character: an encoding cut off at the end
// is left for the bytes that complete it.
std::size_t wholeCharactersLength(std::string_view text);

// What is not valid in the source (an invalid UTF-8 sequence, an unpaired surrogate) becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);
std::string utf8FromUtf16(std::u16string_view utf16);

} // namespace kiv
