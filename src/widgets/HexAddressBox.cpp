/*
 * Keeps the box reading as an address by checking each changed text in textWasChanged, which runs
 * on the line edit's own change signal. A text that passes becomes lastGood_, from which value()
 * reads and typeText builds the next text; one that fails is replaced by lastGood_. The selection
 * doubles as the caret, and the key, mouse and focus handlers move it through selectDigit, which
 * clamps it to the four positions.
 */
#include "widgets/HexAddressBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>

#include "core/NumericRoutines.h"
#include "core/TextForms.h"

namespace corvalis {

namespace {

constexpr int kDigits = 4;

bool isAddressText(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{4}$"));
    return form.match(text).hasMatch();
}

}  // namespace

HexAddressBox::HexAddressBox(QWidget* parent) : QLineEdit(parent) {
    setText(lastGood_);
    setMaxLength(kDigits);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textChanged, this, &HexAddressBox::textWasChanged);
    selectDigit(0);
}

int32_t HexAddressBox::value() const {
    return HexToLong(lastGood_.toStdString());
}

// Only the low 16 bits count: 12345H shows as 2345 and -1 as FFFF. Goes through setText, so
// valueChanged follows when the digits differ.
void HexAddressBox::setValue(int32_t address) {
    setText(QString::fromStdString(HexForm(address & 0xFFFF, kDigits)));
    selectDigit(0);
}

int HexAddressBox::caretIndex() const {
    // Without a selection the cursor can stand at 4, behind the last digit; the clamp makes that
    // the fourth digit.
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    return std::clamp(at, 0, kDigits - 1);
}

void HexAddressBox::selectDigit(int index) {
    setSelection(std::clamp(index, 0, kDigits - 1), 1);
}

// Whatever reaches the text by a way the key rules do not cover is put back.
void HexAddressBox::textWasChanged(const QString& text) {
    if (!isAddressText(text)) {
        const int at = caretIndex();
        // Raises textChanged again, this time with a valid text, so the nested call emits
        // valueChanged with the old value.
        setText(lastGood_);
        selectDigit(at);
        return;
    }
    lastGood_ = text;
    emit valueChanged(value());
}

// Replaces one digit per accepted character and skips the rest. At the last digit the caret stays
// put, so pasting "12345" from the first digit gives 1234 and then 1235.
void HexAddressBox::typeText(const QString& text) {
    for (QChar ch : text) {
        ch = ch.toUpper();
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'))) continue;
        // Read before setText, which drops the selection and moves the cursor to the end.
        const int at = caretIndex();
        QString next = lastGood_;
        next[at] = ch;
        setText(next);
        selectDigit(at + 1);
    }
}

bool HexAddressBox::event(QEvent* event) {
    // The box claims no shortcut of a line edit (select all, undo), so the
    // window's menu shortcuts still work while it has the focus; a paste
    // still arrives as a key press.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Paste)) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void HexAddressBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->ignore();  // the dialog's default and cancel buttons take them
        return;
    }
    const int at = caretIndex();
    if (event->matches(QKeySequence::Paste)) {
        typeText(QApplication::clipboard()->text());
    } else if (key == Qt::Key_Left) {
        selectDigit(at - 1);
    } else if (key == Qt::Key_Right) {
        selectDigit(at + 1);
    } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Shift may pass, but Alt+A must not type an A.
        typeText(event->text());
    }
    selectDigit(caretIndex());
    event->accept();
}

void HexAddressBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectDigit(0);
}

void HexAddressBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        // Comes after setFocus, whose focusInEvent selects the first digit and would otherwise
        // undo the click.
        selectDigit(cursorPositionAt(event->position().toPoint()));
    }
    event->accept();
}

// Kept from QLineEdit, which would stretch the selection over several digits.
void HexAddressBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void HexAddressBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void HexAddressBox::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void HexAddressBox::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
}

}  // namespace corvalis
