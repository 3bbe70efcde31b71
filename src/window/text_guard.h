#pragma once
// Keeps characters that the Windows-1252 database cannot hold out of a text field: a change that
// brings one in (typed, pasted or dropped) is undone and reported, instead of the character being
// stored as "?" later. Create the guard before connecting the field's own reactions, so that they see
// only the restored text.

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

private:
    Refused refused_;
    QString accepted_;
};

// The message shown for a refused character.
QString unstorableCharacterMessage(const QString& character);

} // namespace kiv
