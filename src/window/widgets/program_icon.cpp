/*
 * Paints a disc with a hub and a caption, scaling the shapes and font from the requested size, and
 * collects four sizes into one icon.
 */
#include "window/widgets/program_icon.h"

#include <QFont>
#include <QPainter>

namespace kiv {

QPixmap programPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 32 the margin is 2 and the disc 28 wide.
    const qreal margin = size / 16.0;
    const QRectF disc(margin, margin, size - 2 * margin, size - 2 * margin);
    painter.setPen(QPen(QColor(20, 40, 110), size / 24.0));
    painter.setBrush(QColor(40, 90, 200));
    painter.drawEllipse(disc);
    painter.setBrush(QColor(230, 235, 245));
    painter.drawEllipse(disc.center(), size / 9.0, size / 9.0);
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    // Whole-number division: 32 gives 12 pixels, 16 gives 6.
    font.setPixelSize(size * 3 / 8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, size * 0.52, size, size * 0.42), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("kiv"));
    return pixmap;
}

QIcon programIcon() {
    QIcon icon;
    // With several sizes present, QIcon can pick a near one instead of stretching a single
    // picture.
    for (const int size : {16, 32, 48, 64}) {
        icon.addPixmap(programPixmap(size));
    }
    return icon;
}

} // namespace kiv
