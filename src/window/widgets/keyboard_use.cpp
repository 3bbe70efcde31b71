/*
 * Applies a tab order and screen-reader names to lists of controls.
 */
#include "window/widgets/keyboard_use.h"

#include <QWidget>

namespace kiv {

void setTabSequence(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        // Links neighbours pair by pair: A, B, C gives A to B, then B to C.
        if (previous) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

void setAccessibleNames(std::initializer_list<std::pair<QWidget*, const char*>> names) {
    for (const auto& [widget, name] : names) {
        widget->setAccessibleName(QLatin1String(name));
    }
}

} // namespace kiv
