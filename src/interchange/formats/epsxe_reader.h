#pragma once
// ePSXe's per-game cheat files (SLUS_001.46.txt): "#name" lines, each followed by its code lines. No
// game name; the ID comes from the file name (game_identity.h).

#include "interchange/formats/imported_game.h"

#include <string_view>

namespace kiv {

CheatFileContent readEpsxeFile(std::string_view bytes);

} // namespace kiv
