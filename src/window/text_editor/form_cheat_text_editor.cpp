/*
 * Lets the user edit one game block as text in a modal dialog with find and replace. load fills
 * the field before the dialog is shown, and the first show looks for the name given with the
 * block. The search in search_ works on a byte copy of the text and calls back into this class to
 * ask, select and replace; the copy has one byte per character, so its positions hold in the
 * field. Closing goes through reject, which asks about changes and on Yes leaves the new bytes in
 * applied_.
 */
#include "window/text_editor/form_cheat_text_editor.h"

#include "window/text_editor/editor_text.h"
#include "window/widgets/database_text.h"
#include "window/widgets/text_guard.h"
#include "window/widgets/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Text Editor");

} // namespace

formCheatTextEditor::formCheatTextEditor(Prompts& prompts, QWidget* owner) : QDialog(owner), prompts_(prompts) {
    setObjectName(QStringLiteral("formCheatTextEditor"));
    setWindowTitle(kCaption);
    // Resizable, without minimise and maximise buttons; a dialog has no task bar entry.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The order matters: createMenus fills the menu bar that createWidgets makes, and
    // connectSignals connects the actions of one and the field of the other.
    createWidgets();
    createMenus();
    connectSignals();
    const qreal dpi = logicalDpiY();
    // A twip is 1/1440 inch: at 96 dpi this is 488 by 282 pixels. The menu bar's height comes on
    // top, so the field itself gets the 282.
    resize(twipsToPixels(7320, dpi), twipsToPixels(4230, dpi) + menuBar_->sizeHint().height());
    if (owner) {
        // rect() must already have the final size, so this follows the resize.
        move(owner->geometry().center() - rect().center());
    }
}

void formCheatTextEditor::createWidgets() {
    menuBar_ = new QMenuBar(this);
    txtCheat = new QPlainTextEdit(this);
    txtCheat->setObjectName(QStringLiteral("txtCheat"));
    txtCheat->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCheat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(8.25);
    txtCheat->setFont(font);
    QPalette colours = txtCheat->palette();
    // Background and text both come from the tool tip's palette, so that they contrast whatever
    // the colour scheme.
    colours.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    // The selection stays visible when the field loses the focus (to a question about it).
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    txtCheat->setPalette(colours);
    txtCheat->setAccessibleName(QStringLiteral("Text of the game"));
}

void formCheatTextEditor::createMenus() {
    // Returns the action, so that the caller can keep it or connect it at once. An empty key
    // sequence leaves the item without a shortcut.
    const auto item = [](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut = {}) {
        QAction* action = menu->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        return action;
    };
    mnuFile = menuBar_->addMenu(QStringLiteral("&File"));
    connect(item(mnuFile, "mnuFileClose", "&Close"), &QAction::triggered, this, &formCheatTextEditor::reject);

    mnuEdit = menuBar_->addMenu(QStringLiteral("&Edit"));
    mnuEditCut = item(mnuEdit, "mnuEditCut", "C&ut", QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditPaste = item(mnuEdit, "mnuEditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEditCopy = item(mnuEdit, "mnuEditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEdit->addSeparator();
    mnuEditSelectAll = item(mnuEdit, "mnuEditSelectAll", "&Select All", QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuEdit->addSeparator();
    // The two flags are Ask and Replace: Find asks for the text, Find Next goes on with the one
    // search_ holds, and Replace asks with replacing on.
    connect(item(mnuEdit, "mnuEditFind", "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F)), &QAction::triggered, this,
            [this] { findNext(true, false); });
    connect(item(mnuEdit, "mnuEditFindNext", "Find &Next", QKeySequence(Qt::Key_F3)), &QAction::triggered, this,
            [this] { findNext(false, false); });
    connect(item(mnuEdit, "mnuEditReplace", "&Replace...", QKeySequence(Qt::CTRL | Qt::Key_R)), &QAction::triggered,
            this, [this] { findNext(true, true); });
}

void formCheatTextEditor::connectSignals() {
    // The field's own cut, copy, paste and select-all keys go through the menu items, so that each key
    // does what its item does.
    connect(mnuEditCut, &QAction::triggered, txtCheat, &QPlainTextEdit::cut);
    connect(mnuEditCopy, &QAction::triggered, txtCheat, &QPlainTextEdit::copy);
    connect(mnuEditPaste, &QAction::triggered, this, &formCheatTextEditor::paste);
    connect(mnuEditSelectAll, &QAction::triggered, txtCheat, &QPlainTextEdit::selectAll);
    connect(txtCheat, &QPlainTextEdit::textChanged, this, [this] { Changed = true; });
    txtCheat->installEventFilter(this);
}

void formCheatTextEditor::load(std::string_view block, std::string_view findtext) {
    txtCheat->setPlainText(editorTextOfBlock(block));
    // setPlainText has just fired textChanged, which set the flag; cleared afterwards, a freshly
    // loaded text counts as unchanged and closes without a question.
    Changed = false;
    search_.findtext = std::string(findtext);
}

bool formCheatTextEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtCheat || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    for (QAction* action : {mnuEditCut, mnuEditCopy, mnuEditPaste, mnuEditSelectAll}) {
        // With the focus, the field claims these keys ahead of the menu's shortcuts, so they
        // arrive here as key presses. The whole combination has to match: Ctrl+Shift+V is not
        // Paste.
        if (QKeySequence(key->keyCombination()) == action->shortcut()) {
            action->trigger();
            // The key ends here; passed on, the field would carry it out a second time.
            return true;
        }
    }
    return false;
}

void formCheatTextEditor::paste() {
    // With no text on the clipboard the selection is replaced by nothing.
    txtCheat->textCursor().insertText(QApplication::clipboard()->text());
}

void formCheatTextEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event can come more than once; the search for the name runs at the first one alone.
    if (activated_) {
        return;
    }
    activated_ = true;
    // Once shown, the first occurrence of the selected cheat's name is selected.
    if (!search_.findtext.empty()) {
        // Put off until the event loop runs again, because the search can open a message box,
        // which should not happen inside the show event. With this as context, the call lapses if
        // the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] { findNext(false, false); });
    }
}

void formCheatTextEditor::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // There is no layout: the menu bar and the field are placed by hand at each resize, the field
    // taking what the menu bar leaves.
    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    txtCheat->setGeometry(0, menuHeight, width(), height() - menuHeight);
}

// Escape and the title bar's button end up here as the Close item does, so the question about
// changes covers them all. An unchanged text closes at once.
void formCheatTextEditor::reject() {
    if (Changed) {
        switch (message(QStringLiteral("Do you want to apply the changes?"), MessageIcon::Question,
                        MessageButtons::YesNoCancel)) {
        case Answer::Yes: {
            const QString text = rawEditorText(*txtCheat->document());
            std::optional<std::string> block = blockOfEditorText(text);
            if (!block) {
                message(unstorableCharacterMessage(firstUnstorableCharacter(text).value_or(QString())),
                        MessageIcon::Information, MessageButtons::Ok);
                // The dialog stays open with the text as it is, so the user can mend the
                // character; applied_ has not been touched.
                return;
            }
            applied_ = std::move(*block);
            break;
        }
        // Closes without setting applied_, so the edits are dropped.
        case Answer::No:
            break;
        // Cancel, or closing the question itself, returns to the editor with Changed still set.
        default:
            return;
        }
    }
    QDialog::reject();
}

void formCheatTextEditor::findNext(bool Ask, bool Replace) {
    // The byte copy is made anew for each search, since the text may have been edited since the
    // last one.
    search_.findNext(searchableEditorText(rawEditorText(*txtCheat->document())), *this, Ask, Replace);
}

Answer formCheatTextEditor::message(const QString& text, MessageIcon icon, MessageButtons buttons) {
    // Yes is passed as the default for notices too; an Ok box of QtPrompts has no such button and
    // keeps Qt's own default.
    return prompts_.message(this, {kCaption, text, icon, buttons, Answer::Yes});
}

std::string formCheatTextEditor::askText(const std::string& prompt, const std::string& title,
                                         const std::string& initial) {
    const QString answer = prompts_.input(this, {toQString(title), toQString(prompt), toQString(initial)});
    const std::optional<std::string> bytes = toDatabaseBytes(answer);
    if (!bytes) {
        message(unstorableCharacterMessage(firstUnstorableCharacter(answer).value_or(QString())),
                MessageIcon::Information, MessageButtons::Ok);
        // After the message, the search gets an empty text, which is also what prompts_.input
        // gives for a cancelled box.
        return {};
    }
    return *bytes;
}

ReplaceAnswer formCheatTextEditor::askReplace(const std::string& question) {
    switch (message(toQString(question), MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case Answer::Yes:
        return ReplaceAnswer::Yes;
    case Answer::No:
        return ReplaceAnswer::No;
    // Any answer but Yes and No counts as Cancel, closing the question included.
    default:
        return ReplaceAnswer::Cancel;
    }
}

void formCheatTextEditor::notice(const std::string& text) {
    message(toQString(text), MessageIcon::Information, MessageButtons::Ok);
}

TextSelection formCheatTextEditor::selection() const {
    const QTextCursor cursor = txtCheat->textCursor();
    // selectionStart is the lower end even when the user selected backwards, so the length is
    // never negative.
    return {static_cast<std::size_t>(cursor.selectionStart()),
            static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart())};
}

void formCheatTextEditor::select(TextSelection selection) {
    QTextCursor cursor = txtCheat->textCursor();
    // The first call sets the anchor and the second moves the caret alone: start 5 and length 3
    // select from 5 to 8. textCursor() gives a copy, so the field has to be handed the result.
    cursor.setPosition(static_cast<int>(selection.start));
    cursor.setPosition(static_cast<int>(selection.end()), QTextCursor::KeepAnchor);
    txtCheat->setTextCursor(cursor);
}

void formCheatTextEditor::replaceSelection(const std::string& replacement) {
    QTextCursor cursor = txtCheat->textCursor();
    // The replacement comes as database bytes and has to become field characters first. It takes
    // the place of the selection, and the caret ends up behind it.
    cursor.insertText(editorTextOfBlock(replacement));
    txtCheat->setTextCursor(cursor);
}

// The positions must be ascending and must not overlap, as the text between them is copied in one
// forward pass. In "abcabc" with positions 1 and 4, length 1 and "XY", the pieces "a", "XY", "ca",
// "XY" and "c" make "aXYcaXYc".
void formCheatTextEditor::replaceOccurrences(const std::vector<std::size_t>& positions, std::size_t length,
                                             const std::string& replacement) {
    // The new text is built in one pass and put in as one edit (one undo step), however many
    // occurrences there are.
    const QString text = rawEditorText(*txtCheat->document());
    const QString inserted = editorTextOfBlock(replacement);
    QString replaced;
    replaced.reserve(text.size());
    qsizetype copied = 0;
    for (const std::size_t position : positions) {
        replaced += QStringView(text).mid(copied, static_cast<qsizetype>(position) - copied);
        replaced += inserted;
        // Continues behind the occurrence, which is thereby left out. length counts bytes of the
        // search copy, which are as many characters here.
        copied = static_cast<qsizetype>(position + length);
    }
    // Taken before the rest is added, so the caret lands behind the last replacement: at 7 in the
    // example above.
    const qsizetype caret = replaced.size();
    replaced += QStringView(text).mid(copied);
    QTextCursor cursor(txtCheat->document());
    cursor.select(QTextCursor::Document);
    // insertText starts a new paragraph at the separators of the raw text as well as at the "\n"
    // of the replacement, so line breaks survive the exchange.
    cursor.insertText(replaced);
    cursor.setPosition(static_cast<int>(caret));
    txtCheat->setTextCursor(cursor);
}

} // namespace kiv
