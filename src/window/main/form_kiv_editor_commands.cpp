// The commands of the "Cheats" frame: Add / Save, Update (of a cheat, or the rename of a game) and
// Remove. The document stores; the window shows the outcome.

#include "window/main/form_kiv_editor.h"

#include "base/game_key.h"
#include "database/game_rename.h"
#include "window/panels/cheat_editor_panel.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/widgets/busy_cursor.h"
#include "window/widgets/database_text.h"

#include <QSignalBlocker>

namespace kiv {

bool formKIVEditor::showValidation(const CheatValidation& validation) {
    editor_->writeBack(validation.fields);
    if (validation.ok()) {
        return true;
    }
    inform(toQString(validation.message));
    editor_->focusField(validation.focus);
    return false;
}

void formKIVEditor::showStoredGame(const AddCheatResult& added, const std::string& key) {
    if (!added.newGame) {
        // The list selects the game the cheat went into, quietly: the adding mode goes on.
        if (const std::optional<std::size_t> row = games_->rowOfKey(key); row && games_->selectedRow() != row) {
            const QSignalBlocker quiet(games_);
            games_->selectRow(row);
        }
        return;
    }
    // A game the list cannot show at that row (a region filter narrows it) stays checked out and goes
    // into the text at the next check-in. Checking out a game new to the database resets the editor,
    // as selecting the new row does when the list can show it.
    if (added.newGameRow > games_->rows().size()) {
        resetEditor(EditorMode::Idle);
        return;
    }
    const GameKey parts = GameKey::parse(key).value_or(GameKey{key, {}});
    games_->insertGame(added.newGameRow, {std::string(parts.name), std::string(parts.id)});
    games_->selectRow(added.newGameRow);
}

void formKIVEditor::enterAddingMode() {
    resetEditor(EditorMode::Adding);
    state_.removeEnabled = false;
    showGame(selectedGameKey());
    showState();
    rememberShownFields();
}

void formKIVEditor::addCommand() {
    if (state_.adding()) {
        storeNewCheat();
        return;
    }
    if (!letFieldsGo()) {
        return;
    }
    enterAddingMode();
    editor_->focusField(CheatField::GameName);
    status_->show(QStringLiteral("Adding new cheat"));
}

bool formKIVEditor::storeNewCheat() {
    StoreCheatResult result;
    {
        BusyCursor busy;
        result = saveNewCheat(document_, editor_->fields(), games_->rows().size(), progressSink());
    }
    if (!showValidation(result.validation)) {
        return false;
    }
    // Stored: selecting the game it went into asks nothing.
    rememberShownFields();
    showStoredGame(result.added, GameKey{result.validation.fields.gameName, result.validation.fields.gameId}.format());
    editor_->forgetFieldUndo();
    status_->showCredits();
    listCheats();
    rememberShownFields();
    return true;
}

void formKIVEditor::updateCommand() {
    if (games_->selectedRow()) {
        if (cheats_->selectedRow()) {
            storeEditedCheat();
        } else {
            storeGameFields();
        }
    }
    state_.modified = false;
    showState();
}

bool formKIVEditor::storeEditedCheat() {
    const std::string key = selectedGameKey();
    StoreCheatResult result;
    {
        BusyCursor busy;
        result = updateCheat(document_, key, cheats_->selectedName(), editor_->fields(), games_->rows().size(),
                             progressSink());
    }
    if (!showValidation(result.validation)) {
        return false;
    }
    rememberShownFields();
    showStoredGame(result.added, key);
    status_->showCredits();
    listCheats();
    resetEditor(EditorMode::Idle);
    state_.removeEnabled = false;
    return true;
}

bool formKIVEditor::storeGameFields() {
    const CheatFields shown = editor_->fields();
    const std::string newKey = GameKey{shown.gameName, shown.gameId}.format();
    return selectedGameKey() == newKey || !state_.modified || renameGame(newKey);
}

bool formKIVEditor::renameGame(const std::string& newKey) {
    // A name the header line cannot hold would split the line into another name and ID.
    const CheatFields shown = editor_->fields();
    const CheatValidation check = validateGameName(shown.gameName);
    if (!check.ok()) {
        inform(toQString(check.message));
        editor_->focusField(CheatField::GameName);
        return false;
    }
    const auto row = games_->selectedRow();
    if (!kiv::renameGame(document_, selectedGameKey(), newKey)) {
        return false;
    }
    games_->replaceGame(*row, {shown.gameName, shown.gameId});
    rememberShownFields();
    gameSelected();
    return true;
}

void formKIVEditor::removeCommand() {
    if (games_->selectedRow() && cheats_->selectedRow() &&
        ask(QStringLiteral("Do you want to remove the selected cheat?"), Answer::Cancel) == Answer::Yes) {
        BusyCursor busy;
        removeCheat(document_, selectedGameKey(), cheats_->selectedName(), "Removing cheat ", progressSink());
        listCheats();
    }
    resetEditor(EditorMode::Idle);
}

} // namespace kiv
