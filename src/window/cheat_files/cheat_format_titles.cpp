#include "window/cheat_files/cheat_format_titles.h"

namespace kiv {

QString cheatFormatTitle(CheatFormat format) {
    switch (format) {
    case CheatFormat::DuckStation:
        return QStringLiteral("DuckStation");
    case CheatFormat::Chtdb:
        return QStringLiteral("DuckStation cheat database (chtdb.txt)");
    case CheatFormat::Libretro:
        return QStringLiteral("libretro (RetroArch)");
    case CheatFormat::Pcsx:
        return QStringLiteral("PCSX");
    case CheatFormat::Epsxe:
        return QStringLiteral("ePSXe");
    }
    return {};
}

QString cheatTargetTitle(CheatTarget target) {
    switch (target) {
    case CheatTarget::DuckStation:
        return cheatFormatTitle(CheatFormat::DuckStation);
    case CheatTarget::Libretro:
        return cheatFormatTitle(CheatFormat::Libretro);
    case CheatTarget::Pcsx:
        return cheatFormatTitle(CheatFormat::Pcsx);
    }
    return {};
}

} // namespace kiv
