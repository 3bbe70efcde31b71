#include "database/game_rename.h"

#include "database/layout.h"

namespace kiv {

bool RenameGame(Document& document, const std::string& oldKey, const std::string& newKey) {
    std::string& text = document.dbcontent;
    const std::size_t start = findGameBlock(text, oldKey);
    if (start == npos) {
        return false;
    }
    const std::string header = "#" + newKey;
    if (findGameBlock(document.gamecontent, oldKey) == 0) {
        document.gamecontent.replace(0, findCrLf(document.gamecontent, 0), header);
        text.replace(start, blockEnd(text, start) - start, document.gamecontent);
        document.gamecontent.clear();
        document.selectedgame = newKey;
    } else {
        text.replace(start, findCrLf(text, start) - start, header);
    }
    document.DataChanged = true;
    return true;
}

} // namespace kiv
