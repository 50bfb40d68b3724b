/*
 * Paints the terminal's text on a fixed grid. The constructor measures one cell from the font, and
 * both the widget's size and each character's position derive from it. No text is kept here, so a
 * change in the terminal shows only at the next repaint.
 */
#include "devices/windows/GreenScreenGlass.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include "devices/GreenScreenTerminal.h"
#include "widgets/FixedPitchFont.h"

namespace corvalis {

namespace {

constexpr int kGlassRows = GreenScreenTerminal::kRows + 2;
const QColor kGreen(0, 255, 0);

}  // namespace

GreenScreenGlass::GreenScreenGlass(const GreenScreenTerminal& terminal, QWidget* parent)
    : QWidget(parent), terminal_(terminal) {
    setObjectName("Glass");
    // Qt no longer clears the background, so paintEvent must fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont face = FixedPitchFont();
    face.setPointSizeF(9.0);
    setFont(face);
    const QFontMetrics metrics(face);
    cell_ = QSize(metrics.horizontalAdvance(QLatin1Char('X')), metrics.height());
    setFixedSize(cell_.width() * GreenScreenTerminal::kColumns, cell_.height() * kGlassRows);
}

QRect GreenScreenGlass::cellRect(int column, int row) const {
    return {column * cell_.width(), row * cell_.height(), cell_.width(), cell_.height()};
}

// Each cell is drawn on its own, so a code without a glyph (a control code)
// cannot shift the ones after it.
void GreenScreenGlass::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), Qt::black);
    p.setPen(kGreen);
    const int ascent = fontMetrics().ascent();
    for (int row = 0; row < GreenScreenTerminal::kRows; ++row) {
        // Rows outside the exposed area are skipped; column 79 is the last, so the union spans the
        // full row.
        if (!event->rect().intersects(cellRect(0, row).united(cellRect(79, row)))) continue;
        // Must hold at least kColumns characters, as the loop indexes it unchecked.
        const std::string& line = terminal_.line(row);
        for (int column = 0; column < GreenScreenTerminal::kColumns; ++column) {
            const unsigned char code = static_cast<unsigned char>(line[column]);
            if (code == ' ') continue;
            // drawText takes the baseline, hence the ascent: with height 15 and ascent 12, row 2
            // draws at y = 42.
            p.drawText(column * cell_.width(), row * cell_.height() + ascent,
                       QString(QChar::fromLatin1(static_cast<char>(code))));
        }
    }
}

}  // namespace corvalis
