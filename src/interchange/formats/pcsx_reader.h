#pragma once
// The cheat files of the PCSX family (PCSX-Reloaded, PCSX-ReARMed, PCSX-Redux): "[name]" or "[*name]"
// (enabled) headers, each followed by its code lines. No game name, no keys; the ID comes from a file
// name in the form of a disc serial (game_identity.h).

#include "interchange/formats/imported_game.h"

#include <string_view>

namespace kiv {

CheatFileContent readPcsxFile(std::string_view bytes);

// The longest line PCSX reads whole; a longer one it takes as several lines.
inline constexpr std::size_t kPcsxLongestLine = 253;

} // namespace kiv
