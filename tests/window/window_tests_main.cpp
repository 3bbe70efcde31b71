/*
 * Runs the registered test classes one after another under a single QApplication and exits with 1
 * if any test failed.
 */
#include "test_registry.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    int failures = 0;
    for (const auto& make : kiv::test::testClasses()) {
        const std::unique_ptr<QObject> tests = make();
        failures += QTest::qExec(tests.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
