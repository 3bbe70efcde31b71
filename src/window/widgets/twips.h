#pragma once
// The window's layout is given in twips (1/1440 inch): 15 twips are one pixel at 96 dots per inch.

#include <QRect>

namespace kiv {

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// The free room a control keeps to a frame's or window's edge and to a button beside it.
constexpr int kRoomTwips = 30;

int twipsToPixels(int twips, qreal logicalDpi);
QRect twipsToPixels(const TwipsRect& rect, qreal logicalDpi);

} // namespace kiv
