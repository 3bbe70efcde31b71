#include "window/widgets/typed_length_limit.h"

#include <QLineEdit>

#include <algorithm>

namespace kiv {

TypedLengthLimit::TypedLengthLimit(QLineEdit* field, qsizetype limit) : QObject(field), limit_(limit) {
    // A user's edit is announced before the change of the text, which then records the new length.
    connect(field, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        const qsizetype excess = text.size() - std::max(limit_, shownLength_);
        if (excess <= 0) {
            return;
        }
        const int cursor = field->cursorPosition();
        const qsizetype cut = std::min<qsizetype>(excess, cursor);
        field->setText(QString(text).remove(cursor - cut, cut).left(std::max(limit_, shownLength_)));
        field->setCursorPosition(static_cast<int>(cursor - cut));
    });
    connect(field, &QLineEdit::textChanged, this, [this, field] { shownLength_ = field->text().size(); });
}

} // namespace kiv
