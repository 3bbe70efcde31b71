#pragma once
// A limit on what the user can type into a line edit, not on the text the program puts there: a game ID
// longer than the field's ten characters is shown whole, and no edit makes a text longer than the limit.

#include <QValidator>

class QLineEdit;

namespace kiv {

class TypedLengthLimit : public QValidator {
    Q_OBJECT
public:
    TypedLengthLimit(QLineEdit* field, qsizetype limit);
    State validate(QString& input, int& position) const override;

private:
    qsizetype limit_;
    qsizetype shownLength_ = 0; // the length of the text before the edit under check
};

} // namespace kiv
