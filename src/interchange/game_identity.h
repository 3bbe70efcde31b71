#pragma once
// The name and ID each game of a cheat file goes under, worked out in one place: what the reader found
// in the file (a header comment, serial lines), what the file's name says, the standard disc names of
// a DAT, and the user's answers, in that order of weight.

#include "interchange/cheat_file.h"
#include "interchange/disc/dat_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// What the file's name says, added to the games the reader found: DuckStation's SERIAL.cht or
// SERIAL_HASH.cht gives the ID (the hash dropped, noted); a libretro file's name, without its device
// suffix (" (GameShark)", ...), is the game's name; PCSX and ePSXe names give the ID in the form of a
// serial (SLUS-00594, SLUS_005.94).
void applyFileName(CheatFormat format, std::string_view fileName, CheatFileContent& content);

struct DatIdentity {
    std::string id;                  // the serial (Windows-1252 bytes, ASCII)
    std::string datName;             // the DAT's name of the disc (UTF-8)
    std::vector<std::string> others; // "SERIAL (name)" of the other discs that fit as well (UTF-8)
};

// The disc of a DAT that a game known only by its name ("Title (Region) ...", Windows-1252) is: a disc
// of the same name, letter case aside; else one of the same title (the name up to its first " (") whose
// region is the game's first region that any such disc has ("USA, Europe": a USA disc first). Discs
// without a serial do not count. Nothing when no disc fits.
std::optional<DatIdentity> identityFromDat(const DatTable& dat, std::string_view gameName);

// The title and the regions of a standard name: "Tomb Raider (USA, Europe) (Rev 1)" is "Tomb Raider" of
// "USA" and "Europe".
std::string_view titleOf(std::string_view name);
std::vector<std::string> regionsOf(std::string_view name);

} // namespace kiv
