/*
 * Both constructors route the field's textChanged to check(), which either records the text in
 * accepted_ and announces it, or has the last accepted text put back and reports the character.
 * They differ only in how each kind of field restores its text and cursor. The guard is a child of
 * the field and is destroyed with it.
 */
#include "window/widgets/text_guard.h"

#include "window/widgets/database_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace kiv {

QString unstorableCharacterMessage(const QString& character) {
    return QStringLiteral("The character \"") + character +
           QStringLiteral("\" cannot be stored in the cheat database.\r\n"
                          "The database holds only the characters of the Windows-1252 character set.");
}

TextGuard::TextGuard(QLineEdit* field, Refused refused) : QObject(field), refused_(std::move(refused)) {
    accepted_ = field->text();
    connect(field, &QLineEdit::textChanged, this, [this, field] {
        check(field->text(), [field](const QString& accepted) {
            // Read before setText, which moves the cursor to the end; clamped below because the
            // accepted text may be shorter than the refused one.
            const int cursor = field->cursorPosition();
            field->setText(accepted);
            field->setCursorPosition(std::min(cursor, static_cast<int>(accepted.size())));
        });
    });
}

TextGuard::TextGuard(QPlainTextEdit* field, Refused refused) : QObject(field), refused_(std::move(refused)) {
    accepted_ = field->toPlainText();
    connect(field, &QPlainTextEdit::textChanged, this, [this, field] {
        check(field->toPlainText(), [field](const QString& accepted) {
            const int cursor = field->textCursor().position();
            field->setPlainText(accepted);
            QTextCursor restored = field->textCursor();
            restored.setPosition(std::min(cursor, static_cast<int>(accepted.size())));
            field->setTextCursor(restored);
        });
    });
}

void TextGuard::check(const QString& text, const std::function<void(const QString&)>& restore) {
    // The field's text as it stands, not the signal's: a reaction may have changed it again since.
    if (restoring_ || text == accepted_) {
        return; // the undo of a refused or cut change: the text is the accepted one again
    }
    const std::optional<QString> bad = firstUnstorableCharacter(text);
    if (!bad) {
        accepted_ = text;
        emit accepted(text);
        return;
    }
    // Putting the text back fires textChanged inside this call; the flag stops check() from
    // judging it again.
    restoring_ = true;
    restore(accepted_);
    restoring_ = false;
    // Runs last, so that the callback finds the field already restored and the guard ready for new
    // changes.
    refused_(*bad);
}

} // namespace kiv
