/*
 * Decides for each undo or redo key whether a text field or its window handles it. Qt first sends
 * the focused field a ShortcutOverride, and the filter accepts it only when the field has a step
 * of its own. An accepted key then arrives as a KeyPress, where the filter runs the step itself.
 */
#include "window/widgets/field_undo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kiv {

namespace {

bool matchesAny(const QKeyEvent* key, const QList<QKeySequence>& shortcuts) {
    // The modifiers are part of the combination, so Ctrl+Shift+Z matches redo and not the Ctrl+Z
    // of undo.
    const QKeySequence pressed(key->keyCombination());
    return std::any_of(shortcuts.begin(), shortcuts.end(), [&](const QKeySequence& shortcut) {
        return shortcut.matches(pressed) == QKeySequence::ExactMatch;
    });
}

} // namespace

QList<QKeySequence> undoShortcuts() {
    return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
}

QList<QKeySequence> redoShortcuts() {
    return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
}

FieldUndo::FieldUndo(QLineEdit* field) : QObject(field), line_(field) {
    field->installEventFilter(this);
}

FieldUndo::FieldUndo(QPlainTextEdit* field) : QObject(field), multi_(field) {
    field->installEventFilter(this);
}

bool FieldUndo::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = matchesAny(key, undoShortcuts());
    const bool redo = !undo && matchesAny(key, redoShortcuts());
    if (!undo && !redo) {
        return false;
    }
    // Each constructor sets just one of the two pointers, so a null line_ means that multi_ is the
    // field.
    const bool own = line_ ? (undo ? line_->isUndoAvailable() : line_->isRedoAvailable())
                           : (undo ? multi_->document()->isUndoAvailable() : multi_->document()->isRedoAvailable());
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepted, the key comes to the field; ignored, the window's shortcut runs.
        event->setAccepted(own);
        // Ends the event here in both cases; the field's own handler could otherwise claim the key
        // with nothing to undo.
        return true;
    }
    if (own) {
        if (line_) {
            undo ? line_->undo() : line_->redo();
        } else {
            undo ? multi_->undo() : multi_->redo();
        }
    }
    return true;
}

void forgetFieldUndo(QLineEdit* field) {
    // QLineEdit::setText drops the undo history even when the text is the same; it also moves the
    // cursor to the end.
    field->setText(field->text());
}

void forgetFieldUndo(QPlainTextEdit* field) {
    field->document()->clearUndoRedoStacks();
}

} // namespace kiv
