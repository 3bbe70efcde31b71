// Typed changes of the cheat editor's fields that are not stored yet: before the editor lets them go
// (another row, another game, a filter, Undo, Open, Exit, the commands that fill the lists anew) the
// user is asked whether to store them, with the store of Update or Add, or drop them, or stay.

#include "window/main/form_kiv_editor.h"

#include "window/panels/cheat_editor_panel.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/widgets/database_text.h"

#include <QSignalBlocker>

namespace kiv {

void formKIVEditor::rememberShownFields() {
    shown_ = {editor_->fields(), games_->selectedRow(), cheats_->selectedRow(), cheats_->selectedName()};
}

bool formKIVEditor::hasTypedEdits() const {
    return state_.mode != EditorMode::Idle && editor_->fields() != shown_.fields;
}

QString formKIVEditor::typedEditsSubject() const {
    switch (state_.mode) {
    case EditorMode::Adding:
        return QStringLiteral("the new cheat");
    case EditorMode::CheatEditing:
        return QLatin1Char('\'') + toQString(shown_.cheatName) + QLatin1Char('\'');
    default:
        return QLatin1Char('\'') + toQString(games_->selectedName()) + QLatin1Char('\'');
    }
}

TypedEdits formKIVEditor::settleTypedEdits() {
    if (!hasTypedEdits()) {
        return TypedEdits::None;
    }
    const Answer answer = services_.prompts.message(
        this, {caption_,
               QStringLiteral("Store the changes to ") + typedEditsSubject() + QLatin1Char('?'),
               MessageIcon::Question,
               MessageButtons::YesNoCancel,
               Answer::Yes,
               {QStringLiteral("&Store"), QStringLiteral("&Discard"), QStringLiteral("Cancel")}});
    switch (answer) {
    case Answer::Yes:
        return storeTypedEdits() ? TypedEdits::Stored : TypedEdits::Kept;
    case Answer::No:
        discardTypedEdits();
        return TypedEdits::Discarded;
    default:
        return TypedEdits::Kept;
    }
}

bool formKIVEditor::letFieldsGo() {
    return settleTypedEdits() != TypedEdits::Kept;
}

bool formKIVEditor::storeTypedEdits() {
    switch (state_.mode) {
    case EditorMode::Adding:
        return storeNewCheat();
    case EditorMode::CheatEditing:
        return storeEditedCheat();
    case EditorMode::GameEditing:
        return storeGameFields();
    case EditorMode::Idle:
        break;
    }
    return true;
}

void formKIVEditor::discardTypedEdits() {
    // The fields show again what they showed before the typing.
    const std::string key = selectedGameKey();
    switch (state_.mode) {
    case EditorMode::CheatEditing:
        showCheat(key, shown_.cheatName);
        return;
    case EditorMode::Adding:
        enterAddingMode();
        return;
    default:
        resetEditor(EditorMode::GameEditing);
        showGame(key);
        return;
    }
}

bool formKIVEditor::leaveForSelection() {
    // While the user decides, and when the fields stay, the lists show the place that was edited.
    {
        const QSignalBlocker quietGames(games_);
        const QSignalBlocker quietCheats(cheats_);
        games_->selectRow(shown_.gameRow);
        cheats_->selectRow(shown_.cheatRow);
    }
    return letFieldsGo();
}

} // namespace kiv
