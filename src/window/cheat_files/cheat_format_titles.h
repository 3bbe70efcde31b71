#pragma once
// The names the window shows for other emulators' cheat file formats.

#include "interchange/formats/cheat_file.h"

#include <QString>

namespace kiv {

// The format's title from the table of formats: "DuckStation", "libretro (RetroArch)", ...
QString cheatFormatTitle(CheatFormat format);

} // namespace kiv
