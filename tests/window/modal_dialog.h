#pragma once
// Acting on a window's modal dialog from a test: the dialog runs its own event loop, so the test acts on
// it from a timer that fires once it is shown.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kiv::test {

// Runs `act` on the modal dialog of type T as soon as it is shown.
template <typename T> void whenModal(std::function<void(T*)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no modal dialog of the expected kind");
        act(dialog);
    });
}

} // namespace kiv::test
