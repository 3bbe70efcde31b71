#pragma once
// Places a frame's controls where the window was designed (in twips), and moves or grows each by its
// share of the room the frame has beyond its designed size: the lists and code fields grow, the rest
// keeps its place beside them.

#include "window/widgets/twips.h"

#include <QRect>
#include <QSize>

#include <vector>

class QLineEdit;
class QWidget;

namespace kiv {

// Shares of the extra width and height: moved right and down by moveX, moveY of it, made wider and
// taller by growX, growY of it.
struct Stretch {
    double moveX = 0;
    double moveY = 0;
    double growX = 0;
    double growY = 0;
};

// A game ID field wide enough for a whole ID: it grows to the left, and the field at its left gives way.
void widenForGameId(QLineEdit* id, QWidget* leftNeighbour);

class AnchoredLayout {
public:
    explicit AnchoredLayout(qreal logicalDpi) : dpi_(logicalDpi) {}

    // A control at its designed place; a check box or label whose caption needs more room grows to the
    // right and around its middle.
    QWidget* place(QWidget* widget, TwipsRect designed, Stretch stretch = {});
    // A control whose designed place has been adjusted after `place`.
    void keepGeometry(QWidget* widget);
    // A caption's text ends above its field, however tall the font draws it.
    void keepAbove(QWidget* label, const QWidget* field);
    // Controls right of a grown caption move along, so that it stays readable.
    void keepRightOf(const QWidget* grown, std::initializer_list<QWidget*> followers);

    // Moves every control down so that the highest starts at `top` or below; the pixels it moved them.
    int keepBelow(int top);
    // Moves the control down by `pixels`, where it stays.
    void moveDown(QWidget* widget, int pixels);

    int pixels(int twips) const { return twipsToPixels(twips, dpi_); }
    int room() const { return pixels(kRoomTwips); }
    // Moves and grows every control by its shares of `extra`.
    void apply(QSize extra) const;

private:
    struct Entry {
        QWidget* widget;
        QRect designed;
        Stretch stretch;
    };
    Entry& entryOf(const QWidget* widget);

    qreal dpi_;
    std::vector<Entry> entries_;
};

} // namespace kiv
