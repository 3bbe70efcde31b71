#pragma once
// Keyboard and screen-reader use of a window's controls.

#include <initializer_list>
#include <utility>

class QWidget;

namespace kiv {

// Tab moves from each control to the next in this order.
void setTabSequence(std::initializer_list<QWidget*> order);

// The names that screen readers announce for the controls.
void setAccessibleNames(std::initializer_list<std::pair<QWidget*, const char*>> names);

} // namespace kiv
