#pragma once
// Undo and redo keys in a text field: while the field has something of its own to undo (or redo), the
// keys undo its typing, whichever of the window's shortcuts they are; when it has nothing, they go to
// the window's Undo and Redo, which take back the document's last step.

#include <QKeySequence>
#include <QList>
#include <QObject>

class QLineEdit;
class QPlainTextEdit;

namespace kiv {

// The shortcuts of Edit > Undo and Edit > Redo.
QList<QKeySequence> undoShortcuts();
QList<QKeySequence> redoShortcuts();

class FieldUndo : public QObject {
    Q_OBJECT
public:
    explicit FieldUndo(QLineEdit* field);
    explicit FieldUndo(QPlainTextEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
};

// Forgets what the field could undo and redo: after its text was stored, the keys undo the store.
void forgetFieldUndo(QLineEdit* field);
void forgetFieldUndo(QPlainTextEdit* field);

} // namespace kiv
