// Keyboard use of the main window: the Tab order through its controls and the names that screen
// readers announce for them.

#include "window/form_kiv_editor.h"

#include "window/keyboard_use.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kiv {

// Chains the window's input controls into one Tab order and gives them the names a screen reader
// speaks. Both lists read the control pointers and the buttons of the two toggle groups directly,
// so every control has to exist before this runs. The caption of btnAdd goes through
// setAddCaption, which keeps its spoken name in step whenever the text changes.
void formKIVEditor::setUpKeyboardUse() {
    // Tab walks the frames as they are laid out: games, cheats, then the editor's fields.
    setTabSequence({opGameList->button(0),
                    opGameList->button(1),
                    opGameList->button(2),
                    opGameList->button(3),
                    lstGames,
                    txtFind,
                    btnFind,
                    lstCheats,
                    btnUpdate,
                    btnRemove,
                    btnAdd,
                    txtGameName,
                    btnGetID,
                    txtID,
                    txtDescription,
                    txtComments,
                    chkJoker,
                    optJoker->button(0),
                    optJoker->button(1),
                    txtCodes,
                    chkCodeExtensionsOnly,
                    txtExtensions});

    // btnAdd is left out here because setAddCaption names it; a fixed name in this table would go
    // stale when the caption changes.
    setAccessibleNames({
        {opGameList->button(0), "NTSC games"},
        {opGameList->button(1), "PAL games"},
        {opGameList->button(2), "JAP games"},
        {opGameList->button(3), "All games"},
        {lstGames, "Games"},
        {txtFind, "Find game"},
        {btnFind, "Find"},
        {lstCheats, "Cheats"},
        {btnUpdate, "Update"},
        {btnRemove, "Remove"},
        {txtGameName, "Game name"},
        {btnGetID, "Read the game ID from the disc"},
        {txtID, "Game ID"},
        {txtDescription, "Description"},
        {txtComments, "Comments"},
        {chkJoker, "Joker Command"},
        {optJoker->button(0), "Joker direction Normal"},
        {optJoker->button(1), "Joker direction Reversed"},
        {txtCodes, "Game Shark Codes"},
        {chkCodeExtensionsOnly, "Only code extensions"},
        {txtExtensions, "Code Extensions"},
        {lblCredits, "Credits, a click opens the web page"},
    });
    setAddCaption(QStringLiteral("&Add"));
}

// Later caption changes belong here too: setting the text on btnAdd directly would leave the old
// spoken name behind.
void formKIVEditor::setAddCaption(const QString& caption) {
    btnAdd->setText(caption);
    // The access mark is dropped, so "&Add" is announced as "Add". remove() edits in place, hence
    // the copy of the const caption.
    btnAdd->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
}

} // namespace kiv
