/*
 * Lays out a group box from measures in twips and, when the box is resized, passes the layout the
 * difference from the designed size. finishLayout must come after the last control is placed.
 */
#include "window/panels/frame_panel.h"

#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace kiv {

FramePanel::FramePanel(const QString& title, const char* name, QWidget* parent)
    : QGroupBox(title, parent), anchors_(screen() ? screen()->logicalDotsPerInchY() : 96.0) {
    setObjectName(QLatin1String(name));
}

int FramePanel::contentTop() const {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this).top() +
           anchors_.room();
}

void FramePanel::finishLayout(int widthTwips, int heightTwips) {
    // Whatever keepBelow returns is added to the designed height.
    const int lower = anchors_.keepBelow(contentTop());
    designedSize_ = QSize(anchors_.pixels(widthTwips), anchors_.pixels(heightTwips) + lower);
}

void FramePanel::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    anchors_.apply(size() - designedSize_);
}

} // namespace kiv
