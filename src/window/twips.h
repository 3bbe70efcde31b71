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

int twipsToPixels(int twips, qreal logicalDpi);
QRect twipsToPixels(const TwipsRect& rect, qreal logicalDpi);

} // namespace kiv
