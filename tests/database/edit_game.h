#pragma once

#include "database/document.h"

#include <string>
#include <string_view>

namespace kiv::test {

// Checks the game of `key` out and edits it as the cheat editor does: a line added, the flag set.
inline void editGame(Document& document, const std::string& key, std::string_view addedLine) {
    document.fillCheats(key, 0);
    document.replaceInCopy(document.gameCopy().size(), 0, std::string(addedLine).append("\r\n"));
    document.markChanged();
}

} // namespace kiv::test
