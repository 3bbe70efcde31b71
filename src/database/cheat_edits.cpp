#include "database/cheat_edits.h"

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/cheat_composer.h"
#include "cheats/entry_span.h"
#include "cheats/listed_name.h"
#include "database/layout.h"

namespace kiv {

namespace {

// The checked-out copy belongs to `key` when its first line is the game's header line.
bool holdsGame(const Document& document, std::string_view key) {
    return findGameBlock(document.gameCopy(), key) == 0;
}

void report(const Progress& progress, std::string_view prefix, std::string_view name) {
    if (progress) {
        progress(std::string(prefix).append(name));
    }
}

// A last line of the text without CR LF belongs to the last entry of the last block, but the checked-out
// copy ends at the last CR LF: an entry added or removed at the end of that block would take the line
// over. It gets its CR LF (as saving gives it) and joins the copy, so it stays with its entry.
void adoptUnterminatedLastLine(Document& document, std::string_view key) {
    const std::string& text = document.text();
    const std::string_view tail = unterminatedTail(text);
    if (tail.empty() || tail.size() == text.size() || tail[0] == '#' || equalsNoCase(tail, ".end")) {
        return;
    }
    const std::size_t start = findGameBlock(text, key);
    if (start == npos || blockEnd(text, start) != text.size() - tail.size()) {
        return;
    }
    document.replaceInCopy(document.gameCopy().size(), 0, std::string(tail).append(kCrLf));
    document.replaceText(text.size(), 0, kCrLf);
}

// Stores a checked cheat as one step named `action` + the replaced name, or "Add Game" + the game's name
// when the game was created.
StoreCheatResult store(Document& document, const CheatValidation& validation, std::string key, std::string replacedName,
                       std::string action, std::size_t listRows, const Progress& progress) {
    StoreCheatResult result{validation, {}};
    if (!validation.ok()) {
        return result;
    }
    EditStep step(document, {std::move(action), replacedName}, {key, replacedName});
    AddCheatRequest request{std::move(key), std::move(replacedName), validation.fields.gameName,
                            validation.fields.gameId, storedCheat(validation.fields)};
    result.added = addCheat(document, request, listRows, progress);
    if (result.added.newGame) {
        step.rename({"Add Game", validation.fields.gameName});
    }
    return result;
}

} // namespace

ShownCheat showCheat(const Document& document, std::string_view key, std::string_view listedName,
                     const Progress& progress) {
    ShownCheat shown;
    if (!holdsGame(document, key)) {
        return shown;
    }
    report(progress, "Reading cheat ", listedName);
    shown.gameFound = true;
    const std::string_view block = document.gameCopy();
    if (std::optional<CheatFields> fields = showCheat(block, listedName)) {
        shown.entryFound = true;
        shown.fields = std::move(*fields);
    } else {
        showGame(shown.fields, block.substr(1, findCrLf(block, 0) - 1));
    }
    return shown;
}

namespace {

// The removal of RemoveCheat, inside the step of the caller: the entry's place in the copy stays valid.
RemoveCheatResult removeEntry(Document& document, std::string_view key, std::string_view listedName,
                              std::string_view statusPrefix, const Progress& progress) {
    RemoveCheatResult result;
    if (!holdsGame(document, key)) {
        return result;
    }
    result.gameFound = true;
    report(progress, statusPrefix, listedName);
    adoptUnterminatedLastLine(document, key);
    if (const std::optional<EntrySpan> span = entrySpan(document.gameCopy(), listedName)) {
        document.replaceInCopy(span->begin, span->end - span->begin, {});
        result.removedAt = span->begin;
    }
    document.markChanged();
    return result;
}

} // namespace

RemoveCheatResult removeCheat(Document& document, std::string_view key, std::string_view listedName,
                              std::string_view statusPrefix, const Progress& progress) {
    EditStep step(document, {"Remove Cheat", std::string(listedName)}, {std::string(key), std::string(listedName)});
    step.placeAfter({std::string(key), {}});
    return removeEntry(document, key, listedName, statusPrefix, progress);
}

AddCheatResult addCheat(Document& document, const AddCheatRequest& request, std::size_t listRows,
                        const Progress& progress) {
    AddCheatResult result;
    if (request.key.size() < 2 || request.replacedName.empty()) {
        return result;
    }
    result.stored = true;
    EditStep step(document, {"Add Cheat", request.replacedName}, {request.key, request.replacedName});
    if (!holdsGame(document, request.key)) {
        document.fillCheats(request.key, listRows, progress);
    }
    const RemoveCheatResult removed =
        removeEntry(document, request.key, request.replacedName, "Adding cheat ", progress);
    report(progress, "Adding cheat ", request.replacedName);
    const std::string entry = composeCheat(request.cheat);
    step.placeAfter({request.key, std::string(listedName(std::string_view(entry).substr(0, findCrLf(entry, 0))))});
    if (!removed.gameFound) {
        document.replaceInCopy(0, document.gameCopy().size(), headerLineOfKey(request.key).append(kCrLf).append(entry));
        result.newGame = true;
        result.newGameRow = document.newGameRow();
    } else {
        document.replaceInCopy(removed.removedAt.value_or(document.gameCopy().size()), 0, entry);
    }
    document.markChanged();
    return result;
}

StoreCheatResult saveNewCheat(Document& document, const CheatFields& fields, std::size_t listRows,
                              const Progress& progress) {
    const CheatValidation validation = validateCheat(fields, document.gameCopy());
    const CheatFields& checked = validation.fields;
    return store(document, validation, GameKey{checked.gameName, checked.gameId}.format(), checked.description,
                 "Add Cheat", listRows, progress);
}

StoreCheatResult updateCheat(Document& document, const std::string& selectedKey, std::string_view selectedName,
                             const CheatFields& fields, std::size_t listRows, const Progress& progress) {
    return store(document, validateCheat(fields, document.gameCopy()), selectedKey, std::string(selectedName),
                 "Update Cheat", listRows, progress);
}

} // namespace kiv
