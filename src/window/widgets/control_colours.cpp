/*
 * Shows a control's state through its palette and reads the state back from the colour, so no
 * separate flag is kept. Each setter starts from the control's own palette and changes one colour
 * role.
 */
#include "window/widgets/control_colours.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

namespace kiv {

void setEditableColour(QWidget* field, bool editable) {
    QPalette palette = field->palette();
    const QPalette system = QApplication::palette();
    const QColor colour =
        editable ? system.color(QPalette::Active, QPalette::Base) : system.color(QPalette::Active, QPalette::Button);
    // The same colour goes into all three groups, so losing focus or being disabled does not
    // change what the colour tells.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour);
    }
    field->setPalette(palette);
}

bool hasEditableColour(const QWidget* field) {
    // Compares with the application palette of this moment, not the one in force when the colour
    // was set.
    return field->palette().color(QPalette::Active, QPalette::Base) ==
           QApplication::palette().color(QPalette::Active, QPalette::Base);
}

void setMarked(QPushButton* button, bool marked) {
    QPalette palette = button->palette();
    const QColor colour = marked ? kMarkGreen : QApplication::palette().color(QPalette::Active, QPalette::Button);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, colour);
    }
    button->setPalette(palette);
}

bool isMarked(const QPushButton* button) {
    return button->palette().color(QPalette::Active, QPalette::Button) == kMarkGreen;
}

} // namespace kiv
