#pragma once
// The disc of a DAT that a game known only by its name is: how a cheat file named after a standard disc
// name ("Crash Bandicoot (USA) (GameShark).cht") gets its ID.

#include "interchange/disc/dat_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct DatIdentity {
    std::string id;                  // the serial (ASCII)
    std::string datName;             // the DAT's name of the disc (UTF-8)
    std::vector<std::string> others; // "SERIAL (name)" of the other discs that fit as well (UTF-8)
};

// A disc of the same name as the game (Windows-1252), letter case aside; else one of the same title (the
// name up to its first " (") whose region is the game's first region that any such disc has ("USA,
// Europe": a USA disc first). Discs without a serial do not count. Nothing when no disc fits.
std::optional<DatIdentity> identityFromDat(const DatTable& dat, std::string_view gameName);

// The title and the regions of a standard name: "Tomb Raider (USA, Europe) (Rev 1)" is "Tomb Raider" of
// "USA" and "Europe".
std::string_view titleOf(std::string_view name);
std::vector<std::string> regionsOf(std::string_view name);

} // namespace kiv
