/*
 * Prints plain text line by line at a fixed line height, starting a new page when the next line
 * would not fit whole. Tabs become blanks just before a line is drawn.
 */
#include "frame/TextPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace corvalis {

namespace {

QString expandTabs(const QString& line) {
    if (!line.contains(QLatin1Char('\t'))) return line;
    QString out;
    for (QChar c : line) {
        if (c == QLatin1Char('\t')) {
            // With "ab" so far, a tab adds 6 blanks; at 8 columns it adds a full 8, so a tab is
            // never empty.
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

bool PrintText(QPrinter& printer, const QString& text, const QFont& font) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const int lineHeight = metrics.lineSpacing();
    const QRect page = painter.viewport();
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line end ends the last line; it starts no line (nor page) of its own.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    int y = 0;
    for (const QString& line : lines) {
        // The y > 0 test puts at least one line on a page, even when the font is taller than the
        // page.
        if (y > 0 && y + lineHeight > page.height()) {
            if (!printer.newPage()) return false;
            y = 0;
        }
        painter.drawText(0, y + metrics.ascent(), expandTabs(line));
        y += lineHeight;
    }
    return painter.end();
}

}  // namespace corvalis
