#pragma once
// Creating the controls of the window's frames under the names that the window's documentation and
// the tests use.

#include "window/widgets/option_button.h"

#include <QLatin1String>

#include <utility>

namespace kiv {

template <typename Widget, typename... Args> Widget* makeNamed(QWidget* parent, const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A toggle-style option button.
inline QPushButton* makeToggle(QWidget* parent, const char* name, const char* caption) {
    return makeNamed<OptionButton>(parent, name, QLatin1String(caption));
}

} // namespace kiv
