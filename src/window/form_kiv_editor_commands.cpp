// The commands of the "Cheats" frame: showing a selected cheat in the editor, Add / Save, Update (of a
// cheat, or the rename of a game) and Remove. The document stores; the window shows the outcome.

#include "window/form_kiv_editor.h"

#include "base/game_key.h"
#include "database/game_rename.h"
#include "window/busy_cursor.h"
#include "window/control_colours.h"
#include "window/database_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kiv {

namespace {

// Multi-line fields hold CR LF lines in the database and "\n" lines in the widget.
QString fieldText(const std::string& lines) {
    return toQString(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The guards of the fields keep every character storable.
std::string bytesOf(const QString& text) {
    return toDatabaseBytes(text).value_or(std::string());
}

std::string fieldBytes(const QLineEdit* field) {
    return bytesOf(field->text());
}

std::string fieldBytes(const QPlainTextEdit* field) {
    return bytesOf(field->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void writeBack(QLineEdit* field, const std::string& value) {
    const QString text = toQString(value);
    // setText moves the cursor to the end and drops the undo history, so a field that the check
    // left unchanged is not touched.
    if (field->text() != text) {
        field->setText(text);
    }
}

} // namespace

void formKIVEditor::ShowCheat(const std::string& key, const std::string& listedName) {
    BusyCursor busy;
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function that reads the document.
    const ShownCheat shown = kiv::ShowCheat(document_, key, listedName, progressSink());
    if (!shown.gameFound) {
        ResetEditor(false, false);
        return;
    }
    ResetEditor(true, false);
    btnUpdate->setEnabled(false); // filling the fields sets no modified mark
    const CheatFields& fields = shown.fields;
    txtGameName->setText(toQString(fields.gameName));
    txtID->setText(toQString(fields.gameId));
    if (shown.entryFound) {
        // This comes before the texts are filled in, because onlyClicked clears the codes and
        // settles which field is enabled.
        if (fields.only) {
            txtCodes->setEnabled(false);
            setEditableColour(txtCodes, false);
            chkCodeExtensionsOnly->setChecked(true);
            onlyClicked();
        }
        if (fields.joker) {
            chkJoker->setChecked(true);
            jokerClicked();
            // jokerClicked falls back on the first option, so the stored choice is selected after
            // it: 1 for reversed, 0 otherwise.
            optJoker->select(fields.reversed ? 1 : 0);
        }
        txtDescription->setText(toQString(fields.description));
        txtComments->setText(toQString(fields.comments));
        txtExtensions->setPlainText(fieldText(fields.extensions));
        // Empty codes are not written: codesChanged would find no "?" and could lock the
        // extensions that onlyClicked has just opened.
        if (!fields.codes.empty()) {
            txtCodes->setPlainText(fieldText(fields.codes));
        }
    }
    status_->showCredits();
    setMarked(btnUpdate, false);
    btnUpdate->setEnabled(true);
}

// Takes the fields as they stand, untrimmed; the trimmed values come back later with the
// validation result.
CheatFields formKIVEditor::editorFields() const {
    CheatFields fields;
    fields.gameName = fieldBytes(txtGameName);
    fields.gameId = fieldBytes(txtID);
    fields.description = fieldBytes(txtDescription);
    fields.comments = fieldBytes(txtComments);
    fields.codes = fieldBytes(txtCodes);
    fields.extensions = fieldBytes(txtExtensions);
    fields.joker = chkJoker->isChecked();
    // With no option selected the comparison is false, so a cheat without the joker is not
    // reversed.
    fields.reversed = optJoker->selected() == std::optional<std::size_t>(1);
    fields.only = chkCodeExtensionsOnly->isChecked();
    return fields;
}

// The fields are written back even when the check succeeds, so the editor shows the values that
// were checked. Codes and extensions are left as typed.
bool formKIVEditor::showValidation(const CheatValidation& validation) {
    writeBack(txtGameName, validation.fields.gameName);
    writeBack(txtID, validation.fields.gameId);
    writeBack(txtDescription, validation.fields.description);
    writeBack(txtComments, validation.fields.comments);
    if (validation.ok()) {
        return true;
    }
    inform(toQString(validation.message));
    QWidget* focus = nullptr;
    switch (validation.focus) {
    case CheatField::GameName:
        focus = txtGameName;
        break;
    case CheatField::GameId:
        focus = txtID;
        break;
    case CheatField::Description:
        focus = txtDescription;
        break;
    case CheatField::Comments:
        focus = txtComments;
        break;
    case CheatField::Codes:
        focus = txtCodes;
        break;
    case CheatField::Extensions:
        focus = txtExtensions;
        break;
    case CheatField::None:
        break;
    }
    // A disabled field cannot take the focus, as with the codes while only extensions are edited.
    if (focus && focus->isEnabled()) {
        focus->setFocus();
    }
    return false;
}

void formKIVEditor::placeNewGame(const AddCheatResult& added, const std::string& key) {
    if (!added.newGame) {
        return;
    }
    // A game the list cannot show at that row (a region filter narrows it) stays checked out and goes
    // into the text at the next check-in. Checking out a game new to the database resets the editor,
    // as selecting the new row does when the list can show it.
    if (added.gameindex > games->size()) {
        ResetEditor(false, false);
        return;
    }
    const GameKey parts = GameKey::parse(key).value_or(GameKey{key, {}});
    // An index equal to the size appends: with 5 games listed, index 5 adds a last row, while 6
    // has already returned above.
    games->insertGame(added.gameindex, {std::string(parts.name), std::string(parts.id)});
    selectGameRow(added.gameindex);
    lstGames->setToolTip(QString::number(games->size()) + QStringLiteral(" games listed"));
}

// The button's caption holds the state. The first press empties the editor and changes the caption
// to "&Save"; the next press stores the fields. A failed check returns with the caption unchanged,
// so the user can correct the fields and press again.
void formKIVEditor::AddCommand() {
    if (btnAdd->text() != QStringLiteral("&Save")) {
        ResetEditor(true, false);
        for (QWidget* field : std::initializer_list<QWidget*>{txtGameName, txtID, btnGetID}) {
            field->setEnabled(true);
        }
        btnUpdate->setEnabled(false);
        setAddCaption(QStringLiteral("&Save"));
        setMarked(btnAdd, true);
        btnRemove->setEnabled(false);
        // The selected game is offered as the target; changing the name or the ID aims the new
        // cheat at another game.
        ShowGame(SelectedGameKey());
        txtGameName->setFocus();
        status_->show(QStringLiteral("Adding new cheat"));
        return;
    }
    StoreCheatResult result;
    {
        // The busy cursor ends with this block, before showValidation can open a message box.
        BusyCursor busy;
        result = SaveNewCheat(document_, editorFields(), games->size(), progressSink());
    }
    if (!showValidation(result.validation)) {
        return;
    }
    placeNewGame(result.added, GameKey{result.validation.fields.gameName, result.validation.fields.gameId}.format());
    status_->showCredits();
    ListCheats();
}

// The selected cheat row decides: with one, that cheat is updated; without one, the press can only
// rename the game, and does so only if the key differs and the editor is marked as modified.
void formKIVEditor::UpdateCommand() {
    if (!selectedGameRow()) {
        setMarked(btnUpdate, false);
        return;
    }
    const std::string newKey = GameKey{fieldBytes(txtGameName), fieldBytes(txtID)}.format();
    const auto cheatRow = selectedCheatRow();
    if (!cheatRow) {
        if (SelectedGameKey() != newKey && isModified()) {
            renameGame(newKey);
        }
        setMarked(btnUpdate, false);
        return;
    }
    const std::string key = SelectedGameKey();
    // The list still holds the old name: if "Lives" was edited to "Max Lives", "Lives" is passed
    // on to identify the stored entry.
    const std::string listedName = bytesOf(lstCheats->item(*cheatRow)->text());
    StoreCheatResult result;
    {
        BusyCursor busy;
        result = UpdateCheat(document_, key, listedName, editorFields(), games->size(), progressSink());
    }
    if (showValidation(result.validation)) {
        placeNewGame(result.added, key);
        status_->showCredits();
        ListCheats();
        ResetEditor(false, false);
        // ResetEditor has just enabled Remove, but the refilled list has no selected cheat.
        btnRemove->setEnabled(false);
    }
    setMarked(btnUpdate, false);
}

void formKIVEditor::renameGame(const std::string& newKey) {
    // A name the header line cannot hold would split the line into another name and ID.
    const CheatValidation check = ValidateGameName(fieldBytes(txtGameName));
    if (!check.ok()) {
        inform(toQString(check.message));
        txtGameName->setFocus();
        return;
    }
    // A game must be selected, which UpdateCommand has checked: the row is dereferenced below
    // without another test.
    const auto row = selectedGameRow();
    if (!RenameGame(document_, SelectedGameKey(), newKey)) {
        return;
    }
    games->replaceGame(*row, {fieldBytes(txtGameName), fieldBytes(txtID)});
    // The same row stays selected, so the selection's reaction is run by hand to take up the game
    // under its new key.
    gameSelected();
}

// The question comes last in the condition, so it is asked only when both a game and a cheat are
// selected. The editor is emptied whatever the answer.
void formKIVEditor::RemoveCommand() {
    const auto cheatRow = selectedCheatRow();
    if (selectedGameRow() && cheatRow &&
        ask(QStringLiteral("Do you want to remove the selected cheat?"), Answer::Cancel) == Answer::Yes) {
        BusyCursor busy;
        RemoveCheat(document_, SelectedGameKey(), bytesOf(lstCheats->item(*cheatRow)->text()), "Removing cheat ",
                    progressSink());
        ListCheats();
    }
    ResetEditor(false, false);
}

} // namespace kiv
