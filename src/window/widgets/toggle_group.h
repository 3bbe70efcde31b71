#pragma once
// Toggle-style option buttons of which at most one is down. Unlike an exclusive QButtonGroup, the
// program can put every button up, and pressing the button that is already down changes nothing.
// The group is one Tab stop (the button down, or else the first); the arrow keys move to the previous
// or next button and choose it, as in any group of option buttons.

#include <QObject>

#include <optional>
#include <vector>

class QPushButton;

namespace kiv {

class ToggleGroup : public QObject {
    Q_OBJECT
public:
    explicit ToggleGroup(QObject* parent = nullptr) : QObject(parent) {}

    void add(QPushButton* button);
    QPushButton* button(std::size_t index) const { return buttons_.at(index); }
    std::optional<std::size_t> selected() const { return down_; }
    // Puts the button down and the others up; emits `selectedChanged` when it was not down yet.
    void select(std::size_t index);
    void clear();
    void setEnabled(bool enabled);

signals:
    void selectedChanged(std::size_t index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateTabStop();

    std::vector<QPushButton*> buttons_;
    std::optional<std::size_t> down_;
};

} // namespace kiv
