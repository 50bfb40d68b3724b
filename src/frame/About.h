#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvalis {

// The About box: the program's name and version, shown modally and centred
// on the screen. Made anew for every showing; it keeps nothing.
class About : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

    // Shows a new box modally over parent and waits until it closes.
    static void ShowModal(QWidget* parent);

private:
    QLabel* Image1;
    QLabel* lblVersion;
    QPushButton* OK;
};

}  // namespace corvalis
