#include "window/typed_length_limit.h"

#include <QLineEdit>

namespace kiv {

TypedLengthLimit::TypedLengthLimit(QLineEdit* field, qsizetype limit) : QValidator(field), field_(field), limit_(limit) {}

QValidator::State TypedLengthLimit::validate(QString& input, int&) const {
    // While an edit is checked the field still holds the text from before it.
    return input.size() > limit_ && input.size() > field_->text().size() ? Invalid : Acceptable;
}

} // namespace kiv
