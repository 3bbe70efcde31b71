#pragma once
// The game title of a saved cheat page.

#include <string>
#include <string_view>

namespace kiv {

// The text between the end of an image tag followed by a line break (gif"><BR>) and the next <BR>, or
// failing that between <FONT SIZE=+1> and </FONT> (markers in any letter case), with its white space
// tidied and its entities decoded; empty when the page has neither.
std::string findPageTitle(std::string_view page);

} // namespace kiv
