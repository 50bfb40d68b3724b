/*
 * Turns Enter and Esc into signals for its owner and leaves the rest of the editing to QLineEdit,
 * with an EntryKeyFilter as its validator.
 */
#include "runcontrol/windows/RegisterEntryBox.h"

#include <QKeyEvent>

#include "runcontrol/windows/EntryKeyFilter.h"

namespace corvalis {

RegisterEntryBox::RegisterEntryBox(QWidget* parent)
    : QLineEdit(parent), filter_(new EntryKeyFilter(this)) {
    setValidator(filter_);
}

EntryMode RegisterEntryBox::mode() const {
    return filter_->mode();
}
void RegisterEntryBox::setMode(EntryMode mode) {
    filter_->setMode(mode);
}

void RegisterEntryBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            emit cancelRequested();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit commitRequested();
            event->accept();
            return;
        // Enter and Esc never get here, so QLineEdit does not emit returnPressed for them.
        default: QLineEdit::keyPressEvent(event);
    }
}

}  // namespace corvalis
