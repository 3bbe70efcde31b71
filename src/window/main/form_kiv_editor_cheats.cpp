// The cheat list and the cheat editor: checking a game out, listing its cheats, the editor's state and
// the reactions of its fields.

#include "window/main/form_kiv_editor.h"

#include "window/panels/cheat_editor_panel.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/widgets/busy_cursor.h"

#include <QSignalBlocker>

namespace kiv {

void formKIVEditor::fillCheats(const std::string& key) {
    BusyCursor busy;
    const CheckOut checkOut = document_.fillCheats(key, games_->rows().size(), progressSink());
    if (checkOut.existed) {
        showCheatNames(checkOut.cheats);
        return;
    }
    // A game new to the database has no cheats yet: none of the previous game's rows stay listed.
    cheats_->clear();
    resetEditor(EditorMode::Idle);
}

void formKIVEditor::showCheatNames(const std::vector<std::string>& names) {
    {
        const QSignalBlocker quiet(cheats_);
        cheats_->showNames(names);
    }
    state_.removeEnabled = false;
    showState();
    status_->showCredits();
}

void formKIVEditor::listCheats() {
    BusyCursor busy;
    showCheatNames(document_.listCheats(progressSink()));
}

void formKIVEditor::cheatSelected() {
    if (hasTypedEdits()) {
        const std::optional<std::size_t> row = cheats_->selectedRow();
        const std::string chosen = cheats_->selectedName();
        if (!leaveForSelection()) {
            return;
        }
        // A store lists the cheats anew: the row chosen is found again by its name.
        const QSignalBlocker quiet(cheats_);
        cheats_->selectRow(row ? cheats_->rowListing(chosen, row) : std::nullopt);
    }
    resetEditor(EditorMode::Idle);
    const std::string name = cheats_->selectedName();
    if (!games_->selectedRow() || !cheats_->selectedRow()) {
        return;
    }
    showCheat(selectedGameKey(), name);
}

void formKIVEditor::resetEditor(EditorMode mode) {
    clearEditor(mode);
    showState();
    status_->showCredits();
}

void formKIVEditor::clearEditor(EditorMode mode) {
    {
        const QSignalBlocker quiet(editor_);
        editor_->clear();
    }
    state_ = EditorState::reset(mode);
    rememberShownFields();
}

void formKIVEditor::showState() {
    cheats_->showState(state_);
    editor_->showState(state_);
    showCheck();
    followHistory();
}

void formKIVEditor::showCheck() {
    // The checks Save, Update and the rename will run on the fields as they stand.
    CheatValidation check;
    if (state_.cheatFieldsEnabled()) {
        check = validateCheat(editor_->fields(), document_.gameCopy());
    } else if (state_.mode == EditorMode::GameEditing) {
        check = validateGameName(editor_->fields().gameName);
    }
    editor_->showCheck(check);
}

void formKIVEditor::showGame(const std::string& key) {
    {
        const QSignalBlocker quiet(editor_);
        editor_->showGame(key);
    }
    rememberShownFields();
}

void formKIVEditor::showCheat(const std::string& key, const std::string& listedName) {
    BusyCursor busy;
    const ShownCheat shown = kiv::showCheat(document_, key, listedName, progressSink());
    if (!shown.gameFound) {
        resetEditor(EditorMode::Idle);
        return;
    }
    resetEditor(EditorMode::CheatEditing);
    const CheatFields& fields = shown.fields;
    {
        const QSignalBlocker quiet(editor_);
        editor_->showFields(fields); // an entry not found leaves the cheat fields empty
    }
    // The extensions take input for a group, and for codes with a wildcard unless the cheat is a joker.
    if (shown.entryFound && fields.joker) {
        state_.extensionsOpen = false;
    }
    if (shown.entryFound && !fields.codes.empty()) {
        state_.extensionsOpen = editor_->codesHaveWildcard() && !fields.joker && !fields.only;
    }
    showState();
    if (shown.entryFound && fields.only) {
        editor_->focusField(CheatField::Extensions);
    }
    status_->showCredits();
    rememberShownFields();
}

void formKIVEditor::markModified(bool fieldNotEmpty) {
    if (fieldNotEmpty && state_.updateEnabled()) {
        state_.modified = true;
    }
    showState();
}

void formKIVEditor::codesChanged(bool notEmpty) {
    state_.extensionsOpen = editor_->codesHaveWildcard() && !editor_->joker() && !editor_->only();
    markModified(notEmpty);
}

void formKIVEditor::jokerClicked() {
    if (editor_->joker()) {
        editor_->ensureJokerDirection();
    } else {
        editor_->clearJokerDirection();
    }
    state_.extensionsOpen = !editor_->joker();
    markModified(true);
}

void formKIVEditor::onlyClicked() {
    if (editor_->only()) {
        editor_->clearCodes();
        state_.extensionsOpen = true;
        showState();
        editor_->focusField(CheatField::Extensions);
    } else {
        state_.extensionsOpen = !editor_->extensionsEmpty();
        showState();
        editor_->focusField(CheatField::Codes);
    }
}

} // namespace kiv
