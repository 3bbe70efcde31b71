// The cheat list and the cheat editor: checking a game out, listing its cheats, the editor's states
// and the reactions of its fields.

#include "window/form_kiv_editor.h"

#include "base/game_key.h"
#include "base/text_case.h"
#include "window/busy_cursor.h"
#include "window/control_colours.h"
#include "window/database_text.h"
#include "window/quiet_selection.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kiv {

// Checks the game out in the document first; the names that come back fill the list. Only a game
// new to the database also resets the editor.
void formKIVEditor::FillCheats(const std::string& key) {
    BusyCursor busy;
    const CheckOut checkOut = document_.FillCheats(key, games->size(), progressSink());
    if (checkOut.existed) {
        showCheatNames(checkOut.cheats);
        return;
    }
    // A game new to the database has no cheats yet: none of the previous game's rows stay listed.
    lstCheats->clear();
    lstCheats->setToolTip({});
    ResetEditor(false, false);
}

void formKIVEditor::showCheatNames(const std::vector<std::string>& names) {
    {
        // The guard lives only in this inner block, so clearing and refilling the list does not
        // count as the user picking a cheat.
        QuietSelection quiet(selectionReactions_);
        lstCheats->setUpdatesEnabled(false);
        lstCheats->clear();
        QStringList rows;
        rows.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string& name : names) {
            rows.append(toQString(name));
        }
        lstCheats->addItems(rows);
        lstCheats->setUpdatesEnabled(true);
    }
    btnRemove->setEnabled(false);
    lstCheats->setToolTip(QString::number(names.size()) + QStringLiteral(" cheats listed"));
    status_->showCredits();
}

void formKIVEditor::ListCheats() {
    BusyCursor busy;
    showCheatNames(document_.ListCheats(progressSink()));
}

std::optional<int> formKIVEditor::selectedCheatRow() const {
    const QList<QListWidgetItem*> selected = lstCheats->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return lstCheats->row(selected.first());
}

// The editor is emptied first, so losing the selection leaves it blank and disabled instead of
// showing the previous cheat.
void formKIVEditor::cheatSelected() {
    ResetEditor(false, false);
    const auto row = selectedCheatRow();
    if (!selectedGameRow() || !row) {
        return;
    }
    ShowCheat(SelectedGameKey(), toDatabaseBytes(lstCheats->item(*row)->text()).value_or(std::string()));
}

// Each flag enables its own group of fields; both false gives an empty, locked editor. The end of
// the method sets Update and Remove, so a caller that needs either one off must switch it off
// afterwards.
void formKIVEditor::ResetEditor(bool cheatFields, bool gameFields) {
    chkCodeExtensionsOnly->setChecked(false);
    for (QWidget* field : std::initializer_list<QWidget*>{txtGameName, txtID, btnGetID}) {
        field->setEnabled(gameFields);
    }
    for (QWidget* field : std::initializer_list<QWidget*>{txtDescription, txtComments, txtCodes, txtExtensions,
                                                          chkJoker, chkCodeExtensionsOnly}) {
        field->setEnabled(cheatFields);
    }
    // With Update off, the markModified(true) inside jokerClicked below sets no mark.
    btnUpdate->setEnabled(false);
    for (QLineEdit* field : {txtGameName, txtID, txtDescription, txtComments}) {
        field->clear();
    }
    txtCodes->clear();
    txtExtensions->clear();
    chkJoker->setChecked(false);
    jokerClicked();
    // jokerClicked has just enabled the extensions because the box is unchecked, so the caller's
    // choice is set again here.
    txtExtensions->setEnabled(cheatFields);
    for (QWidget* field : std::initializer_list<QWidget*>{txtDescription, txtComments, txtCodes, txtExtensions}) {
        setEditableColour(field, cheatFields);
    }
    btnUpdate->setEnabled(cheatFields || gameFields);
    setMarked(btnUpdate, false);
    setAddCaption(QStringLiteral("&Add"));
    setMarked(btnAdd, false);
    btnRemove->setEnabled(true);
    status_->showCredits();
}

// A key that does not parse is shown whole as the name, and the ID field is left untouched.
void formKIVEditor::ShowGame(const std::string& key) {
    const std::optional<GameKey> parts = GameKey::parse(key);
    if (!parts) {
        txtGameName->setText(toQString(key));
        return;
    }
    // Switching Update off keeps markModified from taking this filling for an edit. The earlier
    // state is restored, so in the adding mode Update stays off.
    const bool updateEnabled = btnUpdate->isEnabled();
    btnUpdate->setEnabled(false);
    txtGameName->setText(toQString(parts->name));
    txtID->setText(toQString(parts->id));
    btnUpdate->setEnabled(updateEnabled);
}

// Update's enabled state doubles as the switch for tracking edits: code that fills the fields
// turns the button off first.
void formKIVEditor::markModified(bool fieldNotEmpty) {
    if (fieldNotEmpty && btnUpdate->isEnabled()) {
        setMarked(btnUpdate, true);
    }
}

bool formKIVEditor::isModified() const {
    return isMarked(btnUpdate);
}

void formKIVEditor::gameIdChanged() {
    markModified(!txtID->text().isEmpty());
    const std::optional<std::string> id = toDatabaseBytes(txtID->text());
    if (id && toUpper(*id) != *id) {
        // setText moves the cursor to the end, so it is put back: "aBC" with the cursor after "a"
        // becomes "ABC" with the cursor still there.
        const int cursor = txtID->cursorPosition();
        txtID->setText(toQString(toUpper(*id)));
        txtID->setCursorPosition(cursor);
    }
}

// The extensions open only for codes with a "?" and without the joker: "8000?" opens the field,
// "80001" closes it. Even then they follow the enabled state of the codes field.
void formKIVEditor::codesChanged() {
    const QString codes = txtCodes->toPlainText();
    if (!codes.contains(QLatin1Char('?')) || chkJoker->isChecked()) {
        txtExtensions->setEnabled(false);
        setEditableColour(txtExtensions, false);
    } else {
        txtExtensions->setEnabled(txtCodes->isEnabled());
        setEditableColour(txtExtensions, txtCodes->isEnabled());
    }
    markModified(!codes.isEmpty());
}

void formKIVEditor::jokerClicked() {
    if (chkJoker->isChecked()) {
        txtExtensions->setEnabled(false);
        setEditableColour(txtExtensions, false);
        optJoker->setEnabled(true);
        if (!optJoker->selected()) {
            optJoker->select(0);
        }
    } else {
        txtExtensions->setEnabled(true);
        setEditableColour(txtExtensions, true);
        optJoker->clear();
        optJoker->setEnabled(false);
    }
    markModified(true);
}

void formKIVEditor::onlyClicked() {
    const bool only = chkCodeExtensionsOnly->isChecked();
    txtCodes->setEnabled(!only);
    if (only) {
        setEditableColour(txtCodes, false);
        // The codes are cleared before the extensions are enabled: codesChanged on an empty text
        // finds no "?" and would disable them again.
        txtCodes->clear();
        txtExtensions->setEnabled(true);
        setEditableColour(txtExtensions, true);
        txtExtensions->setFocus();
    } else {
        setEditableColour(txtCodes, true);
        // Extensions already entered stay editable; an empty field closes until a "?" in the codes
        // opens it.
        const bool extensions = !txtExtensions->toPlainText().isEmpty();
        txtExtensions->setEnabled(extensions);
        setEditableColour(txtExtensions, extensions);
        txtCodes->setFocus();
    }
}

// Gives true when the key was dealt with here and the edit must not see it: "a" is inserted as
// "A", "g" is swallowed, and "7" gives false.
bool formKIVEditor::filterCodesKey(QKeyEvent* key) {
    const QString typed = key->text();
    if (typed.isEmpty()) {
        return false;
    }
    QString kept;
    for (QChar c : typed) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = c.toUpper();
        }
        const bool hexDigit =
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        // Characters below 32 pass, so that Enter and Backspace reach the edit.
        if (c.unicode() < 32 || c == QLatin1Char(' ') || c == QLatin1Char('?') || hexDigit) {
            kept.append(c);
        }
    }
    if (kept == typed) {
        return false; // the edit handles the key as usual
    }
    if (!kept.isEmpty()) {
        txtCodes->insertPlainText(kept);
    }
    return true;
}

} // namespace kiv
