/*
 * Prints text to a PDF, has pdftotext extract it again and compares the result with the input.
 * This checks line order, tabs and page breaks in the finished document instead of the drawing
 * calls.
 */
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "frame/FixedPitchFont.h"
#include "frame/TextPrinter.h"

namespace corvalis {
namespace {

// The fixed size of 12 points makes the number of lines on a page predictable.
QFont courier12() {
    QFont font = FixedPitchFont();
    font.setPointSizeF(12);
    return font;
}

// The printout's text as pdftotext reads it back: pages end in form feeds.
QString printToPdfText(const QString& text, const QFont& font) {
    // The folder is deleted on return, so the text is read back within this function.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    EXPECT_TRUE(PrintText(printer, text, font));
    QProcess pdftotext;
    // The option -layout keeps horizontal positions, which the check for tabs needs, and the final
    // "-" sends the text to standard output.
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    // This also gives false when the program could not be started.
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

TEST(TextPrinter, OneLinePerTextLineWithTabsAsBlanks) {
    const QString out =
        printToPdfText("0100    NOP\r\n0101*   LD   A,05H\n\t\tRET\r\n", courier12());
    const QStringList lines = out.split('\n');
    // Stops here on too few lines, since the checks below index the list.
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
    // A4 is about 842 points high, so a page takes at most 70 such lines and two pages at most
    // 140.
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

}  // namespace
}  // namespace corvalis
