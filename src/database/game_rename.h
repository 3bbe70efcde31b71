#pragma once
// Renaming a game: Update in the editor with no cheat selected.

#include "database/document.h"

#include <string>

namespace kiv {

// The header line of the game `oldKey` becomes "#" + `newKey`, in the text and, when it holds this
// game, in the checked-out copy, which is then checked in at the game's own place: nothing stays
// checked out, so a new key that another game already has cannot send the edits to that game. False,
// with nothing changed, when the text holds no header line for `oldKey`.
bool renameGame(Document& document, const std::string& oldKey, const std::string& newKey);

} // namespace kiv
