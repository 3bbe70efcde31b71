/*
 * Puts a line edit or a plain text edit back to its last storable text when a change brings in a
 * character the database cannot hold. Both constructors run the same cycle on each text change:
 * text that passes the check is remembered, and text that fails is replaced by the remembered one.
 * The refusal is reported last, so the callback finds the field already restored.
 */
#include "window/text_guard.h"

#include "window/database_text.h"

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
    connect(field, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        const std::optional<QString> bad = firstUnstorableCharacter(text);
        if (!bad) {
            accepted_ = text;
            return;
        }
        const int cursor = field->cursorPosition();
        // This emits textChanged again: the nested call finds the accepted text storable and
        // returns before the cursor is set.
        field->setText(accepted_);
        field->setCursorPosition(std::min(cursor, static_cast<int>(accepted_.size())));
        refused_(*bad);
    });
}

TextGuard::TextGuard(QPlainTextEdit* field, Refused refused) : QObject(field), refused_(std::move(refused)) {
    accepted_ = field->toPlainText();
    connect(field, &QPlainTextEdit::textChanged, this, [this, field] {
        const QString text = field->toPlainText();
        const std::optional<QString> bad = firstUnstorableCharacter(text);
        if (!bad) {
            accepted_ = text;
            return;
        }
        const int cursor = field->textCursor().position();
        field->setPlainText(accepted_);
        QTextCursor restored = field->textCursor();
        // With "abc" accepted and a refused character typed at the end, the cursor was at 4 and
        // goes to 3.
        restored.setPosition(std::min(cursor, static_cast<int>(accepted_.size())));
        field->setTextCursor(restored);
        refused_(*bad);
    });
}

} // namespace kiv
