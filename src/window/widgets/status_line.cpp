/*
 * Paints status texts at once, but drops progress texts that come within 40 ms of the last one
 * painted.
 */
#include "window/widgets/status_line.h"

#include "window/widgets/database_text.h"

#include <QLabel>

namespace kiv {

namespace {

constexpr qint64 kPaintIntervalMs = 40;

} // namespace

bool PaintThrottle::due() {
    if (painted_ && sincePaint_.elapsed() < kPaintIntervalMs) {
        return false;
    }
    painted_ = true;
    sincePaint_.restart();
    return true;
}

void StatusLine::show(const QString& text) {
    label_->setText(text);
    // Paints now, since a long operation may keep the event loop from doing it.
    label_->repaint();
}

void StatusLine::progress(const std::string& text) {
    if (throttle_.due()) {
        show(toQString(text));
    }
}

} // namespace kiv
