/*
 * Records the size a frame was designed for and, on a resize, hands the layout the difference from
 * it. finishLayout() comes first: until then designedSize_ is Qt's invalid size, -1 by -1.
 */
#include "window/frame_panel.h"

#include <QScreen>

namespace kiv {

FramePanel::FramePanel(const QString& title, const char* name, QWidget* parent)
    : QGroupBox(title, parent), anchors_(screen() ? screen()->logicalDotsPerInchY() : 96.0) {
    setObjectName(QLatin1String(name));
}

void FramePanel::finishLayout(int widthTwips, int heightTwips) {
    const int lower = anchors_.keepBelow(frameContentTop(this));
    designedSize_ = QSize(anchors_.pixels(widthTwips), anchors_.pixels(heightTwips) + lower);
}

void FramePanel::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    anchors_.apply(size() - designedSize_);
}

} // namespace kiv
