#pragma once

// Printing a text window's text to a PDF file and reading it back.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "frame/TextWindow.h"

namespace corvalis::test {

// The window's print dialog from now on: answered with a PDF file at pdf,
// each answer counted in dialogs when given.
inline void PrintToPdf(TextWindow& window, const QString& pdf, int* dialogs = nullptr) {
    window.setPrintDialog([pdf, dialogs](QPrinter& printer, QWidget*) {
        if (dialogs) ++*dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
}

// The lines of a PDF file as pdftotext lays them out, without the empty
// ones and with runs of blanks squeezed to one.
inline QStringList PdfLines(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext";
    QStringList lines;
    for (const QString& line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n')) {
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    }
    return lines;
}

}  // namespace corvalis::test
