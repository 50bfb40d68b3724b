/*
 * Draws the linked and unlinked cascade pictures once, when the list is constructed, and
 * afterwards only hands out references to them, which stay valid as long as the list lives.
 */
#include "devices/windows/CascadeImageList.h"

#include <QPainter>

namespace corvalis {

namespace {

constexpr int kSize = 20;

// Two oval chain links side by side: overlapping when joined, with a gap and
// dimmed when apart.
QPixmap drawLinks(qreal ratio, bool joined) {
    // The pixmap has 20 * ratio device pixels a side, 30 at ratio 1.5. Setting the ratio before
    // the painter starts lets the drawing below keep to 20 by 20 coordinates.
    QPixmap pixmap(QSize(kSize, kSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(joined ? QColor(30, 30, 30) : QColor(150, 150, 150), 2.0));
    const qreal width = joined ? 10.5 : 8.0;
    const qreal gap = joined ? -3.0 : 2.0;
    // Both forms are 18 wide and so start at 1. Joined, the links span 1 to 11.5 and 8.5 to 19,
    // overlapping by 3; apart, they span 1 to 9 and 11 to 19.
    const qreal left = (kSize - (2 * width + gap)) / 2;
    p.drawRoundedRect(QRectF(left, 6.5, width, 7), 3.5, 3.5);
    p.drawRoundedRect(QRectF(left + width + gap, 6.5, width, 7), 3.5, 3.5);
    return pixmap;
}

}  // namespace

CascadeImageList::CascadeImageList(qreal devicePixelRatio)
    : linked_(drawLinks(devicePixelRatio, true)), unlinked_(drawLinks(devicePixelRatio, false)) {}

const QPixmap& CascadeImageList::picture(const QString& key) const {
    return key == QLatin1String("Linked") ? linked_ : unlinked_;
}

}  // namespace corvalis
