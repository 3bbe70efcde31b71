/*
 * Makes a checkable push button appear to assistive technology as a radio button. Creating the
 * first button installs a factory with Qt's accessibility layer, which then gets the adapter below
 * for each OptionButton it asks about. The adapter reads name and state from the button on each
 * call and keeps no copy.
 */
#include "window/widgets/option_button.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kiv {

namespace {

class OptionButtonAccessible : public QAccessibleWidget {
public:
    explicit OptionButtonAccessible(OptionButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        // A name set on the widget wins; otherwise the caption serves without its mnemonic mark,
        // so "&On" is read as "On".
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) {
            return QString(button()->text()).remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && button()->isEnabled()) {
            // A click, unlike setChecked, emits clicked, which is what a group listens to.
            button()->click(); // the group chooses it
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    OptionButton* button() const { return static_cast<OptionButton*>(widget()); }
};

QAccessibleInterface* optionButtonInterface(const QString&, QObject* object) {
    if (auto* button = qobject_cast<OptionButton*>(object)) {
        return new OptionButtonAccessible(button);
    }
    // Null tells Qt that this factory does not serve the object, so it tries others.
    return nullptr;
}

} // namespace

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // A static local is initialised once, so further buttons do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(optionButtonInterface);
        return true;
    }();
    (void)installed;
    setCheckable(true);
}

} // namespace kiv
