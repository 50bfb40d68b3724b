#include "runcontrol/windows/AddressBox.h"

#include <QKeyEvent>

#include "core/NumericRoutines.h"
#include "core/TextForms.h"

namespace corvalis {

namespace {
constexpr int kDigits = 4;
}

AddressBox::AddressBox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(kDigits);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    setValue(0);
}

int AddressBox::value() const {
    return HexToLong(text().toStdString());
}

void AddressBox::setValue(int value) {
    setText(QString::fromStdString(HexForm(value & 0xFFFF, kDigits)));
    selectCaret(caret_);
}

void AddressBox::selectCaret(int position) {
    caret_ = qBound(0, position, kDigits - 1);
    setSelection(caret_, 1);
}

bool AddressBox::event(QEvent* event) {
    // The box acts on no shortcut of its own (select all, paste, undo), so
    // the window's menu shortcuts work while it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void AddressBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: event->ignore(); return;
        case Qt::Key_Left: selectCaret(caret_ - 1); return;
        case Qt::Key_Right: selectCaret(caret_ + 1); return;
        default: break;
    }
    const QString typed = event->text().toUpper();
    if (typed.size() == 1 && QStringLiteral("0123456789ABCDEF").contains(typed[0])) {
        QString digits = text();
        digits[caret_] = typed[0];
        setText(digits);
        selectCaret(caret_ + 1);
        emit edited(value());
        return;
    }
    selectCaret(caret_);
}

void AddressBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectCaret(0);
}

// A click puts the caret on the digit it hits (the fourth when it hits
// behind the text); dragging selects nothing more.
void AddressBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    selectCaret(cursorPositionAt(event->position().toPoint()));
}

void AddressBox::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void AddressBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void AddressBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    selectCaret(caret_);
}

}  // namespace corvalis
