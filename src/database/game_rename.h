#pragma once
// Update with no cheat selected: the selected game gets the name and ID of the game fields.

#include "cheats/cheat_validation.h"
#include "database/document.h"

#include <string>

namespace kiv {

struct RenameOutcome {
    std::string message; // why the name was refused; empty when it was accepted
    CheatField focus = CheatField::None;
    bool renamed = false; // the header line was replaced
};

// Replaces the header line of `selectedKey` (and the checked-out copy's, with `selectedgame`, when it
// holds that game) by "#" + name + "#" + ID, the fields as they stand. An empty name, or one with "#",
// a tab or a line break, is refused, as is an ID with a line break. Nothing changes when the key stays
// the same or the game is not found. The caller then checks the game out again under the new key.
RenameOutcome RenameGame(Document& document, const std::string& selectedKey, const std::string& gameName,
                         const std::string& gameId);

} // namespace kiv
