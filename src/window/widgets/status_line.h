#pragma once
// The status line at the foot of the window: the credit line when idle, the progress of a long
// operation while it runs. Progress repaints are throttled to a few dozen a second, so that a long
// operation stays visible without the painting costing it time.

#include <QElapsedTimer>
#include <QString>

#include <string>

class QLabel;

namespace kiv {

// Says when enough time has passed since the last repaint for another one.
class PaintThrottle {
public:
    PaintThrottle() { sincePaint_.start(); }
    // True at most once per interval; the first call is due at once.
    bool due();

private:
    QElapsedTimer sincePaint_;
    bool painted_ = false;
};

class StatusLine {
public:
    StatusLine(QLabel* label, QString creditLine) : label_(label), credits_(std::move(creditLine)) {}

    // Shows the text and paints it at once.
    void show(const QString& text);
    // Progress text in database bytes, shown when a repaint is due.
    void progress(const std::string& text);
    void showCredits() { show(credits_); }

private:
    QLabel* label_;
    QString credits_;
    PaintThrottle throttle_;
};

} // namespace kiv
