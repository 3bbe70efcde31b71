#pragma once
// The colours that carry state: editable fields on the window colour, the others on the button face;
// the green mark of the Update and Add buttons.

#include <QColor>

class QPushButton;
class QWidget;

namespace kiv {

inline const QColor kMarkGreen{0, 255, 0};

void setEditableColour(QWidget* field, bool editable);
// True when the field shows the window colour of an editable field.
bool hasEditableColour(const QWidget* field);

void setMarked(QPushButton* button, bool marked);
bool isMarked(const QPushButton* button);

} // namespace kiv
