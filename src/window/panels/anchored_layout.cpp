/*
 * Turns designed rectangles into pixel geometry and remembers each control's rectangle with its
 * stretch. The adjusting methods correct those rectangles for font sizes and neighbours, and must
 * run after the control was placed. Later resizes start from the remembered rectangle, not the
 * current one, so rounding never builds up and a geometry change that was not stored is lost.
 */
#include "window/panels/anchored_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace kiv {

namespace {

int share(double part, int extra) {
    return static_cast<int>(std::lround(part * extra));
}

} // namespace

QWidget* AnchoredLayout::place(QWidget* widget, TwipsRect designed, Stretch stretch) {
    QRect pixels = twipsToPixels(designed, dpi_);
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QLabel*>(widget)) {
        const QSize needed = widget->sizeHint();
        if (needed.height() > pixels.height()) {
            const int grow = needed.height() - pixels.height();
            // The odd pixel goes below: growing by 5 moves the top up 2 and the bottom down 3.
            pixels.adjust(0, -grow / 2, 0, (grow + 1) / 2);
        }
        pixels.setWidth(std::max(pixels.width(), needed.width()));
    }
    widget->setGeometry(pixels);
    entries_.push_back({widget, pixels, stretch});
    return widget;
}

void widenForGameId(QLineEdit* id, QWidget* leftNeighbour) {
    const int idWidth = id->fontMetrics().horizontalAdvance(QStringLiteral("SLPM-00000")) + 16;
    if (idWidth > id->width()) {
        // QRect's right() is x + width - 1, so the + 1 keeps the right edge in place.
        const int left = id->geometry().right() + 1 - idWidth;
        id->setGeometry(left, id->y(), idWidth, id->height());
        leftNeighbour->resize(std::min(leftNeighbour->width(), left - 5 - leftNeighbour->x()), leftNeighbour->height());
    }
}

int AnchoredLayout::keepBelow(int top) {
    // Starting from `top` keeps the shift from being negative: with top 20, a highest control at
    // 12 gives 8, one at 30 gives 0.
    int highest = top;
    for (const Entry& e : entries_) {
        highest = std::min(highest, e.designed.top());
    }
    const int shift = top - highest;
    for (Entry& e : entries_) {
        e.designed.translate(0, shift);
        e.widget->setGeometry(e.designed);
    }
    return shift;
}

void AnchoredLayout::moveDown(QWidget* widget, int pixels) {
    widget->move(widget->x(), widget->y() + pixels);
    keepGeometry(widget);
}

AnchoredLayout::Entry& AnchoredLayout::entryOf(const QWidget* widget) {
    // The widget must have been placed, as the search result is dereferenced unchecked.
    return *std::find_if(entries_.begin(), entries_.end(), [widget](const Entry& e) { return e.widget == widget; });
}

void AnchoredLayout::keepGeometry(QWidget* widget) {
    entryOf(widget).designed = widget->geometry();
}

void AnchoredLayout::keepAbove(QWidget* label, const QWidget* field) {
    // Measures the font's height, not the label's: y 10 with height 16 over a field at 22 overlaps
    // by 4.
    const int overlap = label->y() + label->fontMetrics().height() - field->y();
    if (overlap > 0) {
        label->move(label->x(), label->y() - overlap);
        keepGeometry(label);
    }
}

void AnchoredLayout::keepRightOf(const QWidget* grown, std::initializer_list<QWidget*> followers) {
    // The first follower sets the shift for all, keeping their spacing; the list must not be
    // empty.
    const int shift = grown->geometry().right() + 4 - (*followers.begin())->x();
    for (QWidget* follower : followers) {
        follower->move(follower->x() + std::max(0, shift), follower->y());
        keepGeometry(follower);
    }
}

void AnchoredLayout::apply(QSize extra) const {
    // Below the designed size, controls keep their designed geometry instead of shrinking.
    const int dw = std::max(0, extra.width());
    const int dh = std::max(0, extra.height());
    for (const Entry& e : entries_) {
        QRect r = e.designed;
        r.translate(share(e.stretch.moveX, dw), share(e.stretch.moveY, dh));
        r.setWidth(r.width() + share(e.stretch.growX, dw));
        r.setHeight(r.height() + share(e.stretch.growY, dh));
        e.widget->setGeometry(r);
    }
}

} // namespace kiv
