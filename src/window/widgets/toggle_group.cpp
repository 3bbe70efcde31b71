/*
 * Holds the pushed button's index in down_ and brings the buttons' checked states and focus
 * policies in line with it. Clicks and arrow keys both end in select(), which alone emits
 * selectedChanged; clear() puts all up without a signal. Buttons are never removed, so the index
 * each click handler captures stays right.
 */
#include "window/widgets/toggle_group.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace kiv {

void ToggleGroup::add(QPushButton* button) {
    const std::size_t index = buttons_.size();
    buttons_.push_back(button);
    button->setCheckable(true);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, index] { select(index); });
    updateTabStop();
}

void ToggleGroup::select(std::size_t index) {
    const bool changed = down_ != index;
    down_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Also needed when the index is unchanged: a click on a checkable button that is down has
        // just put it up, and this puts it down again.
        buttons_[i]->setChecked(i == index);
    }
    updateTabStop();
    if (changed) {
        emit selectedChanged(index);
    }
}

void ToggleGroup::clear() {
    down_.reset();
    for (QPushButton* button : buttons_) {
        button->setChecked(false);
    }
    updateTabStop();
}

void ToggleGroup::setEnabled(bool enabled) {
    for (QPushButton* button : buttons_) {
        button->setEnabled(enabled);
    }
}

void ToggleGroup::updateTabStop() {
    const std::size_t stop = down_.value_or(0);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // ClickFocus keeps the other buttons out of the Tab order but still lets the mouse focus
        // them.
        buttons_[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool ToggleGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        return false;
    }
    const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
    if (at == buttons_.end() || key->modifiers() != Qt::NoModifier) {
        return false;
    }
    const auto count = static_cast<std::ptrdiff_t>(buttons_.size());
    // Adding count keeps the remainder from going negative: of three buttons, left from the first
    // is (0 - 1 + 3) % 3 = 2, the last.
    const auto next = static_cast<std::size_t>(((at - buttons_.begin()) + step + count) % count);
    buttons_[next]->setFocus(Qt::TabFocusReason);
    select(next);
    return true;
}

} // namespace kiv
