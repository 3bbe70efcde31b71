/*
 * Keeps at most one button of a group down and signals when the choice moves to another index.
 */
#include "window/toggle_group.h"

#include <QPushButton>

namespace kiv {

void ToggleGroup::add(QPushButton* button) {
    const std::size_t index = buttons_.size();
    buttons_.push_back(button);
    button->setCheckable(true);
    connect(button, &QPushButton::clicked, this, [this, index] { select(index); });
}

void ToggleGroup::select(std::size_t index) {
    const bool changed = down_ != index;
    down_ = index;
    // A click on the button already down has just unchecked it; this checks it again, without a
    // signal.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setChecked(i == index);
    }
    if (changed) {
        emit selectedChanged(index);
    }
}

void ToggleGroup::clear() {
    // Emits nothing; selecting the same index afterwards counts as a change.
    down_.reset();
    for (QPushButton* button : buttons_) {
        button->setChecked(false);
    }
}

void ToggleGroup::setEnabled(bool enabled) {
    for (QPushButton* button : buttons_) {
        button->setEnabled(enabled);
    }
}

} // namespace kiv
