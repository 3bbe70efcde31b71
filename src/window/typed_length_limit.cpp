/*
 * Refuses an edit only if it leaves the text both over the limit and longer than before: with a
 * limit of 10, 14 characters may become 13 but not 15.
 */
#include "window/typed_length_limit.h"

#include <QLineEdit>

namespace kiv {

TypedLengthLimit::TypedLengthLimit(QLineEdit* field, qsizetype limit) : QValidator(field), limit_(limit) {
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { shownLength_ = text.size(); });
}

QValidator::State TypedLengthLimit::validate(QString& input, int&) const {
    return input.size() > limit_ && input.size() > shownLength_ ? Invalid : Acceptable;
}

} // namespace kiv
