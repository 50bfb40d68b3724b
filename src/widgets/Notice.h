#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace corvalis {

// Shows a message that the caller does not wait for: it appears at once and
// is closed by its OK button whenever the user gets to it. For use where
// window events run inside a longer job, which a modal message would stop.
inline QMessageBox* ShowNotice(QWidget* parent, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    return box;
}

}  // namespace corvalis
