/*
 * Draws a chip with pins and a "Z80" label on a 16-unit grid, so the same coordinates serve the
 * four sizes the icon collects.
 */
#include "frame/ProgramIcon.h"

#include <QFont>
#include <QPainter>

namespace corvalis {

QPixmap ProgramIconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    // Pins down both long sides of the package.
    p.setPen(Qt::NoPen);
    // The pins go first because the body painted next covers their inner ends: left pins span 0.5
    // to 2.5 units, and the body starts at 2.
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    for (int k = 0; k < 5; ++k) {
        const qreal y = (2.5 + 2.5 * k) * unit;
        p.drawRect(QRectF(0.5 * unit, y, 2 * unit, unit));
        p.drawRect(QRectF(13.5 * unit, y, 2 * unit, unit));
    }
    p.setBrush(QColor(0x20, 0x20, 0x28));
    p.drawRoundedRect(QRectF(2 * unit, 1 * unit, 12 * unit, 14 * unit), unit, unit);
    p.setBrush(QColor(0x60, 0x60, 0x68));
    p.drawEllipse(QPointF(4 * unit, 3 * unit), 0.8 * unit, 0.8 * unit);
    QFont font("Sans");
    font.setBold(true);
    // Size 32 gives 9 pixels; the floor of 1 is there because Qt rejects 0.
    font.setPixelSize(qMax(1, int(4.5 * unit)));
    p.setFont(font);
    p.setPen(QColor(0x40, 0xE0, 0x60));
    p.drawText(QRectF(2 * unit, 1 * unit, 12 * unit, 14 * unit), Qt::AlignCenter, "Z80");
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(ProgramIconPixmap(size));
    return icon;
}

}  // namespace corvalis
