#pragma once
// The window tests are QtTest classes in several files, run by one program: each file registers its
// class here.

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace kiv::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<TestFactory>& testClasses() {
    static std::vector<TestFactory> classes;
    return classes;
}

template <typename TestClass> struct RegisterTest {
    RegisterTest() {
        testClasses().push_back([] { return std::make_unique<TestClass>(); });
    }
};

} // namespace kiv::test
