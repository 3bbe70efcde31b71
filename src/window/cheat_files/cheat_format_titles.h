#pragma once
// The names the window shows for other emulators' cheat file formats.

#include "cheats/code_support.h"
#include "interchange/formats/cheat_file.h"

#include <QString>

namespace kiv {

// "DuckStation", "DuckStation cheat database (chtdb.txt)", "libretro (RetroArch)", "PCSX", "ePSXe".
QString cheatFormatTitle(CheatFormat format);
// The title of the format the target's files are in.
QString cheatTargetTitle(CheatTarget target);

} // namespace kiv
