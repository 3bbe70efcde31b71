#pragma once
// The raw text of the checked-out game, as the text editor shows it and applies it back.

#include "database/document.h"

#include <optional>
#include <string>

namespace kiv {

// The block the text editor edits: the working copy, or for a game just created its bare header line.
// Nothing when no game is checked out.
std::optional<std::string> editableGameText(const Document& document);

struct AppliedGameText {
    std::string key;          // the game now checked out; empty when the text starts with no header line
    bool listChanged = false; // header lines came or went: the game list must be filled again
};

// Puts the edited text in place of the checked-out block and checks the game out again under the key
// of the text's first line when that is a header line, so no empty game appears under the old key.
// Blank lines the edit put in are left out; those the block held stay.
AppliedGameText applyGameText(Document& document, std::string text, const Progress& progress = {});

} // namespace kiv
