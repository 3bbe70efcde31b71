#pragma once
// A limit on what the user can type into a line edit, not on the text the program puts there: a game ID
// longer than the field's ten characters is shown whole, and typed or pasted text is cut to the room
// that is left. (QLineEdit's own limit and its validators also cut what the program sets.)

#include <QObject>

class QLineEdit;

namespace kiv {

class TypedLengthLimit : public QObject {
    Q_OBJECT
public:
    TypedLengthLimit(QLineEdit* field, qsizetype limit);

private:
    qsizetype limit_;
    qsizetype shownLength_ = 0; // the length before the user's edit
};

} // namespace kiv
