#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

namespace corvalis::test {

// Answers the next Qt file dialog that shows, as a user would: chooses
// nameFilter (when given) in the file type list, types name into the file name box and presses
// Return. Keeps the folder the dialog started in.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(QString name, QString nameFilter = {})
        : name_(std::move(name)), nameFilter_(std::move(nameFilter)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tryAnswer(); });
        timer_.start();
    }

    bool answered() const { return answered_; }
    const QString& startFolder() const { return startFolder_; }

private:
    void tryAnswer() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer_.stop();
        answered_ = true;
        startFolder_ = QDir(dialog->directory()).absolutePath();
        if (!nameFilter_.isEmpty()) chooseFilter(dialog);
        auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!box) return;
        box->setText(name_);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Steps through the file type list with the arrow keys to nameFilter_.
    void chooseFilter(QFileDialog* dialog) {
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        if (!types) return;
        const int target = types->findText(nameFilter_);
        if (target < 0) return;
        for (int k = 0; k < types->count() && types->currentIndex() != target; ++k) {
            QTest::keyClick(types, types->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    QString name_;
    QString nameFilter_;
    QTimer timer_;
    bool answered_ = false;
    QString startFolder_;
};

}  // namespace corvalis::test
