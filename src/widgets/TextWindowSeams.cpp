/*
 * Supplies the real print dialog and warning box as defaults, and starts a print job only once a
 * printer is chosen.
 */
#include "widgets/TextWindowSeams.h"

#include <QFont>
#include <QMessageBox>
#include <QPrinter>
#include <QWidget>

#include "widgets/FixedPitchFont.h"
#include "widgets/TextPrinter.h"

namespace corvalis {

namespace {
constexpr double kPrintPoints = 12.0;
}  // namespace

TextWindowSeams::TextWindowSeams(QWidget* window)
    : window_(window),
      printDialog_(ChoosePrinter),
      errorReport_([window](const QString& title, const QString& message) {
          // The window is captured as a plain pointer, so it must still exist when an error is
          // reported.
          QMessageBox::warning(window, title, message);
      }) {}

void TextWindowSeams::printOnChosenPrinter(
    const std::function<void(QPrinter&, const QFont&)>& print) const {
    QPrinter printer;
    // An empty printDialog_ counts as a cancel; calling it would throw.
    if (!printDialog_ || !printDialog_(printer, window_)) return;
    QFont font = FixedPitchFont();
    font.setPointSizeF(kPrintPoints);
    print(printer, font);
}

}  // namespace corvalis
