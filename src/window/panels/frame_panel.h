#pragma once
// A frame of the main window that lays its controls out at their designed places and moves and grows
// them with the frame (see AnchoredLayout).

#include "window/panels/anchored_layout.h"

#include <QGroupBox>

namespace kiv {

class FramePanel : public QGroupBox {
    Q_OBJECT
public:
    // The frame's size at the designed layout, taller when its caption needs the room.
    QSize designedSize() const { return designedSize_; }

protected:
    FramePanel(const QString& title, const char* name, QWidget* parent);

    AnchoredLayout& anchors() { return anchors_; }
    // After the controls are placed: none stands on the frame's top edge or caption, and the frame's
    // designed size is known.
    void finishLayout(int widthTwips, int heightTwips);
    void resizeEvent(QResizeEvent* event) override;

private:
    // The first row where a control stands clear of the edge and caption that the style draws.
    int contentTop() const;

    AnchoredLayout anchors_;
    QSize designedSize_;
};

} // namespace kiv
