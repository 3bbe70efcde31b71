/*
 * Gives a game a new header line. The edit step is set up before the first change; then either the
 * checked-out copy replaces the game's whole block, or the header line alone is replaced up to its
 * CR LF.
 */
#include "database/game_rename.h"

#include "database/layout.h"

namespace kiv {

bool renameGame(Document& document, const std::string& oldKey, const std::string& newKey) {
    const std::string& text = document.text();
    const std::size_t start = findGameBlock(text, oldKey);
    if (start == npos) {
        return false;
    }
    EditStep step(document, {"Rename Game", std::string(GameKey::parse(oldKey).value_or(GameKey{oldKey, {}}).name)},
                  {oldKey, {}});
    step.placeAfter({newKey, {}});
    const std::string header = headerLineOfKey(newKey);
    if (findGameBlock(document.gameCopy(), oldKey) == 0) {
        document.replaceInCopy(0, findCrLf(document.gameCopy(), 0), header);
        // Done after the copy's header has changed, so the text gets the new key and the copy's
        // edits together.
        document.replaceText(start, blockEnd(text, start) - start, document.gameCopy());
        document.dropCheckOut(newKey);
    } else {
        document.replaceText(start, findCrLf(text, start) - start, header);
    }
    document.markChanged();
    return true;
}

} // namespace kiv
