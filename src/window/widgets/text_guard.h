#pragma once
// Keeps characters that the Windows-1252 database cannot hold out of a text field: a change that
// brings one in (typed, pasted or dropped) is undone and reported, instead of the character being
// stored as "?" later. The field's reactions connect to the guard's `accepted` signal instead of the
// field's own, so that a refused change, undone at once, is no change for them (no modified mark);
// other listeners of the field still see the undo.

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace kiv {

class TextGuard : public QObject {
    Q_OBJECT
public:
    using Refused = std::function<void(const QString& character)>;

    TextGuard(QLineEdit* field, Refused refused);
    TextGuard(QPlainTextEdit* field, Refused refused);

signals:
    // The field's text changed (it differs from the last accepted text) and every character can be stored.
    void accepted(const QString& text);

private:
    void check(const QString& text, const std::function<void(const QString&)>& restore);

    Refused refused_;
    QString accepted_;
    bool restoring_ = false;
};

// The message shown for a refused character.
QString unstorableCharacterMessage(const QString& character);

} // namespace kiv
