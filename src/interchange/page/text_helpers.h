#pragma once
// The text helpers of the HTML import: replacing a text everywhere and tidying white space.

#include <string>
#include <string_view>

namespace kiv {

// Every occurrence of `search` (never empty) replaced by `replacement`, letter case ignored. The search
// resumes right after each inserted replacement, so a replacement is never searched again.
std::string replaceText(std::string_view text, std::string_view search, std::string_view replacement);
// The same with exact letter case.
std::string replaceExactCase(std::string_view text, std::string_view search, std::string_view replacement);

// Trims spaces, then turns every run of characters with codes 0 to 32 into one space when the run
// holds a space, and into nothing when it does not.
std::string cleanSpaces(std::string_view text);

} // namespace kiv
