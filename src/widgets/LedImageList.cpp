#include "widgets/LedImageList.h"

#include <QPainter>
#include <QRadialGradient>

namespace corvalis {

namespace {

constexpr int kSize = 16;

// A domed lens: a bright spot up and to the left fading to the rim colour,
// with a dark bezel around it.
QPixmap drawLed(qreal ratio, QColor centre, QColor rim) {
    QPixmap pixmap(QSize(kSize, kSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF lens(1.5, 1.5, kSize - 3, kSize - 3);
    QRadialGradient glow(lens.center(), lens.width() / 2, lens.center() - QPointF(2, 2));
    glow.setColorAt(0.0, centre.lighter(160));
    glow.setColorAt(0.45, centre);
    glow.setColorAt(1.0, rim);
    p.setBrush(glow);
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.drawEllipse(lens);
    return pixmap;
}

}  // namespace

LedImageList::LedImageList(qreal devicePixelRatio)
    : on_(drawLed(devicePixelRatio, QColor(255, 40, 30), QColor(150, 0, 0))),
      off_(drawLed(devicePixelRatio, QColor(175, 175, 175), QColor(105, 105, 105))) {}

const QPixmap& LedImageList::picture(const QString& key) const {
    return key == QLatin1String("LEDon") ? on_ : off_;
}

}  // namespace corvalis
