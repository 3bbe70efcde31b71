#include "database/game_rename.h"

#include "base/text.h"
#include "database/layout.h"

namespace kiv {

namespace {

void replaceHeaderLine(std::string& text, std::size_t start, const std::string& header) {
    text.replace(start, findCrLf(text, start) - start, header);
}

} // namespace

RenameOutcome RenameGame(Document& document, const std::string& selectedKey, const std::string& gameName,
                         const std::string& gameId) {
    RenameOutcome outcome;
    const CheatValidation name = ValidateGameName(gameName);
    if (!name.ok()) {
        outcome.message = name.message;
        outcome.focus = name.focus;
        return outcome;
    }
    if (gameId.find_first_of("\r\n") != npos) {
        outcome.message = "Invalid characters in game id.";
        outcome.focus = CheatField::GameId;
        return outcome;
    }
    const std::string newKey = gameName + "#" + gameId;
    const std::size_t start = findGameBlock(document.dbcontent, selectedKey);
    if (newKey == selectedKey || start == npos) {
        return outcome;
    }
    const std::string header = "#" + newKey;
    replaceHeaderLine(document.dbcontent, start, header);
    if (findGameBlock(document.gamecontent, selectedKey) == 0) {
        replaceHeaderLine(document.gamecontent, 0, header);
        document.selectedgame = newKey;
    }
    document.DataChanged = true;
    outcome.renamed = true;
    return outcome;
}

} // namespace kiv
