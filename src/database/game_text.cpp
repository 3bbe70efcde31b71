#include "database/game_text.h"

#include "database/layout.h"

namespace kiv {

namespace {

std::size_t headerLineCount(std::string_view text) {
    std::size_t count = 0;
    forEachHeaderLine(text, [&](std::size_t, std::string_view) { ++count; });
    return count;
}

// The key of the text's first line when that line is a header line.
std::optional<std::string> leadingKey(std::string_view text) {
    const std::size_t end = findCrLf(text, 0);
    if (text.empty() || text[0] != '#' || end == npos) {
        return std::nullopt;
    }
    return gameKey(text.substr(0, end));
}

} // namespace

std::optional<std::string> editableGameText(const Document& document) {
    if (!document.gameCopy().empty()) {
        return document.gameCopy();
    }
    if (document.selectedGame().empty()) {
        return std::nullopt;
    }
    const std::string& dbcontent = document.text();
    const std::size_t start = findGameBlock(dbcontent, document.selectedGame());
    if (start == npos) {
        return std::nullopt;
    }
    return dbcontent.substr(start, blockEnd(dbcontent, start) - start);
}

AppliedGameText applyGameText(Document& document, std::string text, const Progress& progress) {
    AppliedGameText applied;
    const std::string& dbcontent = document.text();
    const std::size_t start = findGameBlock(dbcontent, document.selectedGame());
    if (document.selectedGame().empty() || start == npos) {
        return applied;
    }
    const std::string oldKey = document.selectedGame();
    EditStep step(document, {"Edit Game Text", std::string(GameKey::parse(oldKey).value_or(GameKey{oldKey, {}}).name)},
                  {oldKey, {}});
    // The text goes in as a whole block: its last line keeps the next game's header line apart.
    if (!text.empty()) {
        endLastLine(text);
    }
    const std::size_t end = blockEnd(dbcontent, start);
    const std::optional<std::string> key = leadingKey(text);
    applied.listChanged = !key || headerLineCount(text) != 1;
    document.replaceText(start, end - start, text);
    document.markChanged();
    document.dropCheckOut();
    if (key) {
        document.fillCheats(*key, 0, progress);
        applied.key = *key;
    }
    step.placeAfter({applied.key, {}});
    return applied;
}

} // namespace kiv
