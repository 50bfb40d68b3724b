#include "devices/windows/DeviceImageList.h"

#include <QPainter>

namespace corvalis {

namespace {

constexpr int kDipWidth = 8;
constexpr int kDipHeight = 16;

// A switch of a DIP row: a dark slot with a light lever in its upper or
// lower half.
QPixmap drawDip(qreal ratio, bool on) {
    QPixmap pixmap(QSize(kDipWidth, kDipHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(70, 70, 70));
    p.drawRect(QRectF(0.5, 0.5, kDipWidth - 1, kDipHeight - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 235));
    const qreal lever = (kDipHeight - 4) / 2.0;
    p.drawRect(QRectF(2, on ? 2 : 2 + lever, kDipWidth - 4, lever));
    return pixmap;
}

}  // namespace

DeviceImageList::DeviceImageList(qreal devicePixelRatio)
    : leds_(devicePixelRatio),
      dipOn_(drawDip(devicePixelRatio, true)),
      dipOff_(drawDip(devicePixelRatio, false)) {}

const QPixmap& DeviceImageList::picture(const QString& key) const {
    if (key == QLatin1String("DIPon")) return dipOn_;
    if (key == QLatin1String("DIPoff")) return dipOff_;
    return leds_.picture(key);
}

}  // namespace corvalis
