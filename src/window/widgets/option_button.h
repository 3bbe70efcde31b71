#pragma once
// A toggle-style option button: drawn as a push button that stays down, it behaves and is announced as
// an option (radio) button of its group. Assistive technology sees the radio role and a press action,
// which chooses it through its group, so one option is chosen at a time and the choice takes effect.

#include <QPushButton>

namespace kiv {

class OptionButton : public QPushButton {
    Q_OBJECT
public:
    OptionButton(const QString& caption, QWidget* parent);
};

} // namespace kiv
