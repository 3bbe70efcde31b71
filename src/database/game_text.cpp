#include "database/game_text.h"

#include "database/layout.h"
#include "database/line_diff.h"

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
    // A first line without its CR LF does not count as a header line, which is why applyGameText
    // ends the last line before asking for the key.
    if (text.empty() || text[0] != '#' || end == npos) {
        return std::nullopt;
    }
    return gameKey(text.substr(0, end));
}

bool isBlank(std::string_view line) {
    return trimSpaces(line).empty();
}

// The edited text without the blank lines the user put in (a line made blank counts too): the cheat
// tool reads a block line by line, and a blank line is nothing any editor field stores. Blank lines
// the block held already stay, as every byte the user did not edit does.
std::string withoutTypedBlankLines(const std::string& edited, std::string_view original) {
    const std::vector<std::string_view> before = splitBlockLines(original);
    const std::vector<std::string_view> after = splitBlockLines(edited);
    std::vector<bool> dropped(after.size(), false);
    for (const LineDiffRow& row : diffLines(before, after)) {
        // The piece after the last CR LF is no line of its own when it is empty.
        if (row.kind != LineDiffKind::Same && row.right != LineDiffRow::kNone && row.right + 1 < after.size() &&
            isBlank(after[row.right])) {
            dropped[row.right] = true;
        }
    }
    std::string kept;
    kept.reserve(edited.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!dropped[i]) {
            kept.append(after[i]);
            if (i + 1 < after.size()) {
                kept.append(kCrLf);
            }
        }
    }
    return kept;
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
    text = withoutTypedBlankLines(text, editableGameText(document).value_or(std::string()));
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
