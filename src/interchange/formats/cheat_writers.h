#pragma once
// The files of other emulators as the exporters write them: UTF-8, LF line ends, no byte order mark.

#include "interchange/formats/export_mapping.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// DuckStation: "; <game name>", an empty line, then per cheat its remark lines, "[name]", "Description =
// ..." (when it has a comment), "Type = Gameshark", "Activation = EndFrame", its options or range, its
// code lines; one empty line between cheats; the file ends with the LF of the last code line.
std::string duckStationFile(std::string_view gameName, const std::vector<ExportCheat>& cheats);

// libretro: "cheats = <n>", an empty line, then per cheat i "cheat<i>_desc", "cheat<i>_code" (the code
// lines joined by "+") and "cheat<i>_enable = false", each cheat followed by an empty line.
std::string libretroFile(const std::vector<ExportCheat>& cheats);

// PCSX: per cheat "[name]", its code lines and an empty line.
std::string pcsxFile(const std::vector<ExportCheat>& cheats);

} // namespace kiv
