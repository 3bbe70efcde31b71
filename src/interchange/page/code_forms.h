#pragma once
// The three shapes in which cheat pages write a Game Shark code, and how each is stored:
//   A  8 digits, a space, 4 digits             stored unchanged
//   B  4 digits, a space, 4, a space, 4        the first space dropped
//   C  8 digits, two spaces, 4 digits          one space
// A digit is 0-9 or A-F in capitals; with wildcards allowed it is any single character.

#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// True when some stretch of the text has one of the three shapes.
bool containsCode(std::string_view text, bool wildcards);

// The stored code line (without CR LF) of a fragment that is wholly one of the shapes, tried A, B, C.
std::optional<std::string> storedCode(std::string_view fragment, bool wildcards);

// With wildcards allowed, a fragment of at most 12 characters that begins with two hex digits is padded
// with "?" into a code line; nothing for any other fragment.
std::optional<std::string> paddedWildcardCode(std::string_view fragment);

} // namespace kiv
