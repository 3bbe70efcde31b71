/*
 * Converts twips to pixels, rounding to the nearest: 100 twips at 96 dpi are 6.67, so 7.
 */
#include "window/widgets/twips.h"

#include <cmath>

namespace kiv {

int twipsToPixels(int twips, qreal logicalDpi) {
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

// Position and size are rounded separately, so neighbouring edges can differ by a pixel.
QRect twipsToPixels(const TwipsRect& rect, qreal logicalDpi) {
    return {twipsToPixels(rect.left, logicalDpi), twipsToPixels(rect.top, logicalDpi),
            twipsToPixels(rect.width, logicalDpi), twipsToPixels(rect.height, logicalDpi)};
}

} // namespace kiv
