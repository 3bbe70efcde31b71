#pragma once
// Acts on the modal dialogs that a click opens one after the other (a question, then a report): each
// step waits until a dialog of its kind is the modal one, acts on it (which usually closes it), and
// hands over to the next. A modal dialog that comes when every step is done is rejected and counted, so
// that a test fails at once instead of waiting for an answer nobody gives; the progress window, which
// closes by itself, is left alone.

#include "dialog_control.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace kiv::test {

class ModalSteps {
public:
    ModalSteps() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ~ModalSteps() { timer_.stop(); }

    // The next step: `act` on the dialog of type T once it is the modal one.
    template <typename T> ModalSteps& then(std::function<void(T*)> act) {
        steps_.push_back([act] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                return false;
            }
            act(dialog);
            return true;
        });
        return *this;
    }

    // Empty when every step was taken and no other dialog came; otherwise what went wrong.
    QString problems() const {
        QString problems;
        if (!steps_.empty()) {
            problems += QString::number(steps_.size()) + QStringLiteral(" steps not taken. ");
        }
        if (!unexpected_.isEmpty()) {
            problems += QStringLiteral("Unexpected dialogs: ") + unexpected_.join(QStringLiteral(", "));
        }
        return problems;
    }

private:
    void poll() {
        // A step that waits for events must not run again from inside itself.
        if (acting_) {
            return;
        }
        acting_ = true;
        if (!steps_.empty() && steps_.front()()) {
            steps_.pop_front();
        } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                   steps_.empty() && dialog && dialog->isVisible() && dialog->objectName() != kProgress) {
            unexpected_ << dialog->objectName();
            dialog->reject();
        }
        acting_ = false;
    }

    static constexpr QLatin1StringView kProgress{"formProgress"};

    QTimer timer_;
    bool acting_ = false;
    QStringList unexpected_;
    std::deque<std::function<bool()>> steps_;
};

} // namespace kiv::test
