/*
 * Looks up a format's title and converts it from UTF-8.
 */
#include "window/cheat_files/cheat_format_titles.h"

namespace kiv {

QString cheatFormatTitle(CheatFormat format) {
    return QString::fromUtf8(cheatFormatRow(format).title);
}

} // namespace kiv
