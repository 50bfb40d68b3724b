#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "widgets/FixedPitchFont.h"
#include "widgets/TextPrinter.h"

namespace corvalis {
namespace {

QFont courier12() {
    QFont font = FixedPitchFont();
    font.setPointSizeF(12);
    return font;
}

// The printout's text as pdftotext reads it back: pages end in form feeds.
QString printToPdfText(const QString& text, const QFont& font) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    EXPECT_TRUE(PrintText(printer, text, font));
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

TEST(TextPrinter, OneLinePerTextLineWithTabsAsBlanks) {
    const QString out =
        printToPdfText("0100    NOP\r\n0101*   LD   A,05H\n\t\tRET\r\n", courier12());
    const QStringList lines = out.split('\n');
    ASSERT_GE(lines.size(), 3) << out.toStdString();
    // pdftotext guesses the width of runs of blanks; the words and their order count.
    EXPECT_EQ(lines[0].simplified().toStdString(), "0100 NOP");
    EXPECT_EQ(lines[1].simplified().toStdString(), "0101* LD A,05H");
    EXPECT_EQ(lines[2].simplified().toStdString(), "RET");
    EXPECT_TRUE(lines[2].startsWith("    ")) << "the tabs print as blanks";
    EXPECT_EQ(out.count('\f'), 1) << "one page";
}

TEST(TextPrinter, AFullPageContinuesOnTheNext) {
    QString text;
    for (int k = 0; k < 200; ++k) text += QStringLiteral("LINE %1\r\n").arg(k, 3, 10, QChar('0'));
    const QString out = printToPdfText(text, courier12());
    const int pages = out.count('\f');
    EXPECT_GE(pages, 3) << "200 lines of 12 points do not fit on two A4 pages";
    for (int k = 0; k < 200; ++k) {
        const QString line = QStringLiteral("LINE %1").arg(k, 3, 10, QChar('0'));
        EXPECT_EQ(out.count(line), 1) << line.toStdString() << " printed once";
    }
    // Lines stay in order across the page breaks.
    EXPECT_LT(out.indexOf("LINE 050"), out.indexOf("LINE 150"));
    // No page is empty.
    for (const QString& page : out.split('\f', Qt::SkipEmptyParts)) {
        if (!page.trimmed().isEmpty()) continue;
        ADD_FAILURE() << "an empty page";
    }
}

// Every printed word's page and top, as pdftotext -bbox gives them (points).
struct PrintedWord {
    int page;
    double top;
    QString text;
};

std::vector<PrintedWord> printedWords(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", pdf, "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    std::vector<PrintedWord> words;
    int page = -1;
    static const QRegularExpression tag(
        R"re(<page |<word xMin="[^"]*" yMin="([^"]*)"[^>]*>([^<]*)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
        } else {
            words.push_back({page, m.captured(1).toDouble(), m.captured(2)});
        }
    }
    return words;
}

TEST(TextPrinter, RunningHeightBreaksAfterKLinesAndLaterPagesStartOneLineDown) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A5));
    const QFont font = courier12();
    const int h = QFontMetrics(font, &printer).height();
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // The first k for which (k + 2) x h passes the page height.
    int k = 1;
    while ((k + 2) * h <= pageHeight) ++k;

    QString text;
    const int lines = 2 * k + 3;  // two full pages and part of a third
    for (int n = 1; n <= lines; ++n) text += QStringLiteral("L%1\r\n").arg(n);
    text += "TAIL";  // a last line without a line end is printed too
    ASSERT_TRUE(PrintTextByRunningHeight(printer, text, font, PageBreak::PastPageHeight));

    const std::vector<PrintedWord> words = printedWords(pdf);
    ASSERT_EQ(words.size(), static_cast<std::size_t>(lines + 1));
    for (int n = 1; n <= lines; ++n) {
        const PrintedWord& w = words[n - 1];
        ASSERT_EQ(w.text, QStringLiteral("L%1").arg(n));
        EXPECT_EQ(w.page, (n - 1) / k) << "line " << n << " of " << k << " a page";
    }
    EXPECT_EQ(words.back().text, "TAIL");
    // One line in points; the later pages' first line stands one line lower.
    const double line = words[1].top - words[0].top;
    EXPECT_NEAR(words[k].top - words[0].top, line, 0.5) << "page 2 begins with an empty line";
    EXPECT_NEAR(words[2 * k].top - words[0].top, line, 0.5) << "so does page 3";
}

}  // namespace
}  // namespace corvalis
