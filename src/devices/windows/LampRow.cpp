/*
 * Paints a byte as eight lamps scaled to the widget's current size. setValue keeps the low eight
 * bits and asks for a repaint only when they differ. paintEvent then tests each bit with lit and
 * places its lamp with lampCentre.
 */
#include "devices/windows/LampRow.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace corvalis {

namespace {

constexpr int kLamps = 8;

// A lamp's colours: the lens's bright centre and its rim.
const QColor kLitCentre(255, 120, 100);
const QColor kLitRim(200, 0, 0);
const QColor kDarkCentre(110, 40, 40);
const QColor kDarkRim(55, 15, 15);

}  // namespace

LampRow::LampRow(QWidget* parent) : QWidget(parent) {}

void LampRow::setValue(int value) {
    value &= 0xFF;
    if (value == value_) return;
    value_ = value;
    update();
}

QPointF LampRow::lampCentre(int bit) const {
    const qreal pitch = width() / qreal(kLamps);
    // Counts columns from bit 7: at a width of 160 the pitch is 20, so bit 7 centres at x = 10 and
    // bit 0 at x = 150.
    return {pitch * (kLamps - 1 - bit) + pitch / 2, height() / 2.0};
}

void LampRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pitch = width() / qreal(kLamps);
    // A halo reaches at most 1.35 * 0.4 = 0.54 of the pitch, short of the next lens, which starts
    // at 0.6.
    const qreal radius = std::min(pitch, qreal(height())) * 0.4;
    for (int bit = 0; bit < kLamps; ++bit) {
        const QPointF centre = lampCentre(bit);
        const bool on = lit(bit);
        if (on) {
            // A soft glow around a lit lamp.
            QRadialGradient halo(centre, radius * 1.35);
            halo.setColorAt(0.6, QColor(255, 40, 20, 110));
            halo.setColorAt(1.0, QColor(255, 40, 20, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawEllipse(centre, radius * 1.35, radius * 1.35);
        }
        QRadialGradient lens(centre, radius, centre - QPointF(radius / 3, radius / 3));
        lens.setColorAt(0.0, on ? kLitCentre.lighter(130) : kDarkCentre);
        lens.setColorAt(0.5, on ? kLitCentre : kDarkCentre.darker(120));
        lens.setColorAt(1.0, on ? kLitRim : kDarkRim);
        p.setBrush(lens);
        p.setPen(QPen(QColor(40, 40, 40), 1.0));
        p.drawEllipse(centre, radius, radius);
    }
}

}  // namespace corvalis
