#pragma once
// The formats the export writes, each in its own file: UTF-8, LF line ends, no byte order mark.

#include "interchange/formats/cheat_file_writer.h"

namespace kiv {

// DuckStation: "; <game name>", an empty line, then per cheat its remark lines, "[name]", "Description =
// ..." (when it has a comment), "Type = Gameshark", "Activation = EndFrame", its options or range, its
// code lines; one empty line between cheats; the file ends with the LF of the last code line.
extern const CheatFileWriter kDuckStationWriter;

// libretro: "cheats = <n>", an empty line, then per cheat i "cheat<i>_desc", "cheat<i>_code" (the code
// lines joined by "+") and "cheat<i>_enable = false", each cheat followed by an empty line.
extern const CheatFileWriter kLibretroWriter;

// PCSX: per cheat "[name]", its code lines and an empty line.
extern const CheatFileWriter kPcsxWriter;

} // namespace kiv
