#pragma once
// UTF-8 one character at a time, and UTF-16, the form in which Windows gives the command line and
// shows text on a console.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

struct Utf8Character {
    char32_t codePoint;
    std::size_t length; // bytes
};

// The character whose encoding starts at `at`; nothing when no valid one starts there (a stray or
// missing continuation byte, an overlong form, a surrogate, a code point beyond U+10FFFF).
std::optional<Utf8Character> decodeUtf8(std::string_view text, std::size_t at);
void appendUtf8(std::string& out, char32_t codePoint);

// The length of the start of `text` that ends with a whole character: an encoding cut off at the end
// is left for the bytes that complete it.
std::size_t wholeCharactersLength(std::string_view text);

// What is not valid in the source (an invalid UTF-8 sequence, an unpaired surrogate) becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);
std::string utf8FromUtf16(std::u16string_view utf16);

} // namespace kiv
