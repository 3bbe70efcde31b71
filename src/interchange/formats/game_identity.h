#pragma once
// What a cheat file's name says of its game, added to what the reader found in the file: the one place
// where file names become names and IDs (each format's row names its rule). The DAT's part is in
// interchange/disc/dat_identity.h, the user's answers in the import (cheat_import.h).

#include "interchange/formats/imported_game.h"

#include <string_view>

namespace kiv {

// DuckStation's SERIAL.cht or SERIAL_HASH.cht: the ID, the hash dropped (noted). A name that gives no ID
// the editor takes ("Cancel.cht") leaves the serial that the file's first line gives.
void idFromDuckStationName(std::string_view fileName, CheatFileContent& content);
// A libretro file's name, without its device suffix (" (GameShark)", ...), is the game's name.
void nameFromLibretroName(std::string_view fileName, CheatFileContent& content);
// PCSX and ePSXe names give the ID in the form of a serial (SLUS-00594, SLUS_005.94).
void idFromSerialName(std::string_view fileName, CheatFileContent& content);

} // namespace kiv
