#pragma once

#include <QString>
#include <functional>

class QFont;
class QPrinter;
class QWidget;

namespace corvalis {

// What the text windows (source, listing, disassembly) print and report
// their errors through: the print dialog and the warning message box, each
// of which a test replaces.
class TextWindowSeams {
public:
    // Returns false for a cancel.
    using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
    using ErrorReport = std::function<void(const QString& title, const QString& message)>;

    // window is the parent of the dialog and the message box.
    explicit TextWindowSeams(QWidget* window);

    void setPrintDialog(PrintDialog dialog) { printDialog_ = std::move(dialog); }
    void setErrorReport(ErrorReport report) { errorReport_ = std::move(report); }
    void reportError(const QString& title, const QString& message) const {
        errorReport_(title, message);
    }

protected:
    // The Print command: asks for a printer and, unless the user cancels, has
    // print lay the text out on it in the printed face (fixed pitch, 12 point).
    void printOnChosenPrinter(const std::function<void(QPrinter&, const QFont&)>& print) const;

private:
    QWidget* window_;
    PrintDialog printDialog_;
    ErrorReport errorReport_;
};

}  // namespace corvalis
