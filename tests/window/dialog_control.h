#pragma once
// A dialog's child control by its object name, for tests that drive dialogs.

#include <QWidget>

namespace kiv::test {

// The child control of the dialog by its object name; the test stops when there is none.
template <typename Widget> Widget* control(const QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QLatin1String(name));
    if (!widget) {
        qFatal("no control %s", name);
    }
    return widget;
}

} // namespace kiv::test
