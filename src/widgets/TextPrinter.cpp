#include "widgets/TextPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace corvalis {

namespace {

QString expandTabs(const QString& line) {
    if (!line.contains(QLatin1Char('\t'))) return line;
    QString out;
    for (QChar c : line) {
        if (c == QLatin1Char('\t')) {
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        } else {
            out += c;
        }
    }
    return out;
}

QStringList printedLines(const QString& text) {
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line end ends the last line; it starts no line (nor page) of its own.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

bool ChoosePrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintText(QPrinter& printer, const QString& text, const QFont& font) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const int lineHeight = metrics.lineSpacing();
    const QRect page = painter.viewport();
    int y = 0;
    for (const QString& line : printedLines(text)) {
        if (y > 0 && y + lineHeight > page.height()) {
            if (!printer.newPage()) return false;
            y = 0;
        }
        painter.drawText(0, y + metrics.ascent(), expandTabs(line));
        y += lineHeight;
    }
    return painter.end();
}

bool PrintTextByRunningHeight(QPrinter& printer, const QString& text, const QFont& font,
                              PageBreak rule) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const int h = qMax(metrics.height(), 1);  // the height of "jk" in the printer's font
    const int pageHeight = painter.viewport().height();
    int runningHeight = 2 * h;
    int row = 0;  // the printed line's place on its page
    bool pageFull = false;
    for (const QString& line : printedLines(text)) {
        if (pageFull) {
            if (!printer.newPage()) return false;
            // Each later page's first line is the break that ended the last
            // page, so its text starts one line down.
            row = 1;
            pageFull = false;
        }
        painter.drawText(0, row * h + metrics.ascent(), expandTabs(line));
        ++row;
        runningHeight += h;
        pageFull = rule == PageBreak::AtPageHeight ? runningHeight >= pageHeight
                                                   : runningHeight > pageHeight;
        if (pageFull) runningHeight = 2 * h;
    }
    return painter.end();
}

}  // namespace corvalis
