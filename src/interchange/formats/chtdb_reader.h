#pragma once
// DuckStation's older cheat database, chtdb.txt: many games, each opened by a "; [ Title {SERIAL} ]"
// comment and its ":SERIAL" lines, then "#name" or "#name:comment" lines with their code lines. A game
// becomes one game of the database per serial, after dropping each serial that another serial of the
// same game begins (SLUS-01300CE beside SLUS-01300).

#include "interchange/formats/imported_game.h"

#include <string_view>

namespace kiv {

CheatFileContent readChtdbFile(std::string_view bytes);

} // namespace kiv
