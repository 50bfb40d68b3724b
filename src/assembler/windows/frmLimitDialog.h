#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace corvalis {

// The limits notice: why a source file or an assembly listing was too large
// for its window. Modal, centred on the screen; OK closes it. When an
// assembly kept its listing in a file, the notice names that file.
class frmLimitDialog : public QDialog {
    Q_OBJECT
public:
    // keptListing: the path of the listing file an assembly left behind, or
    // empty when the notice is about a source file.
    explicit frmLimitDialog(const QString& keptListing = {}, QWidget* parent = nullptr);

    // Shows the notice modally. While a hook is set (tests), the hook gets
    // the kept listing's path instead and nothing is shown.
    static void Show(QWidget* parent, const QString& keptListing = {});
    static void SetShowHook(std::function<void(const QString& keptListing)> hook);

    // The third paragraph, about a listing too large to show.
    static QString ListingParagraph(const QString& keptListing);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblLimitMessage;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* OK;
};

}  // namespace corvalis
