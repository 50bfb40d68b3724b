#include "devices/windows/SegmentDigit.h"

#include <QPainter>

namespace corvalis {

namespace {

// The digit's geometry in twips within its 825 by 1020 box: the verticals
// stand at x 150 and 480, the three bars at y 67, 442 and 817; the point
// sits at the lower right.
constexpr qreal kBoxWidth = 825;
constexpr qreal kBoxHeight = 1020;
constexpr qreal kLeft = 150, kRight = 480;
constexpr qreal kTop = 67, kMiddle = 442, kBottom = 817;
constexpr qreal kHalfThickness = 38;
constexpr qreal kGap = 12;  // between the ends of two segments
constexpr QPointF kPoint(630, 802);
constexpr qreal kPointRadius = 42;

// An unlit segment is a dark grey, far enough below the lit red that the
// digit reads at a glance on the black face.
const QColor kLit(255, 0, 0);
const QColor kUnlit(60, 60, 60);

// A bar from a to b (horizontal or vertical) with pointed ends.
QPolygonF bar(QPointF a, QPointF b) {
    const qreal t = kHalfThickness;
    if (a.y() == b.y()) {
        const qreal x0 = a.x() + kGap, x1 = b.x() - kGap, y = a.y();
        return QPolygonF(
            {{x0, y}, {x0 + t, y - t}, {x1 - t, y - t}, {x1, y}, {x1 - t, y + t}, {x0 + t, y + t}});
    }
    const qreal y0 = a.y() + kGap, y1 = b.y() - kGap, x = a.x();
    return QPolygonF(
        {{x, y0}, {x + t, y0 + t}, {x + t, y1 - t}, {x, y1}, {x - t, y1 - t}, {x - t, y0 + t}});
}

QPolygonF segmentTwips(int segment) {
    switch (segment) {
        case 0: return bar({kLeft, kTop}, {kRight, kTop});
        case 1: return bar({kRight, kTop}, {kRight, kMiddle});
        case 2: return bar({kLeft, kTop}, {kLeft, kMiddle});
        case 3: return bar({kLeft, kMiddle}, {kRight, kMiddle});
        case 4: return bar({kRight, kMiddle}, {kRight, kBottom});
        case 5: return bar({kLeft, kMiddle}, {kLeft, kBottom});
        case 6: return bar({kLeft, kBottom}, {kRight, kBottom});
        default: {
            const QPointF r(kPointRadius, kPointRadius);
            return QPolygonF(QRectF(kPoint - r, kPoint + r));
        }
    }
}

}  // namespace

SegmentDigit::SegmentDigit(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SegmentDigit::setLit(int mask) {
    mask &= 0xFF;
    if (mask == mask_) return;
    mask_ = mask;
    update();
}

QPolygonF SegmentDigit::segmentShape(int segment) const {
    QPolygonF shape = segmentTwips(segment);
    for (QPointF& point : shape) {
        point = {point.x() * width() / kBoxWidth, point.y() * height() / kBoxHeight};
    }
    return shape;
}

void SegmentDigit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int segment = 0; segment < 8; ++segment) {
        p.setBrush((mask_ >> segment) & 1 ? kLit : kUnlit);
        if (segment == 7) {
            p.drawEllipse(segmentShape(segment).boundingRect());
        } else {
            p.drawPolygon(segmentShape(segment));
        }
    }
}

}  // namespace corvalis
