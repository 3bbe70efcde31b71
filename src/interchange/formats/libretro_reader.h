#pragma once
// RetroArch's cheat files as the PlayStation cores use them: "cheats = N" and, for each cheat i,
// "cheat<i>_desc", "cheat<i>_code" (codes joined by "+" or spaces) and "cheat<i>_enable", read as
// RetroArch's configuration reader reads them. The game name comes from the file name (game_identity.h); no ID.

#include "interchange/formats/imported_game.h"

#include <cstdint>
#include <string_view>

namespace kiv {

CheatFileContent readLibretroFile(std::string_view bytes);

// A number as C's strtoul reads it with base 0: "0x" hexadecimal, a leading "0" octal, otherwise
// decimal; 0 when there is no digit; the largest value when it does not fit.
std::uint64_t strtoulNumber(std::string_view text);

} // namespace kiv
