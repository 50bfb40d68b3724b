#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>

namespace corvalis {

// A box of exactly four upper-case hex digits, typed over in place. One digit
// is always selected and serves as a block caret: a typed hex digit (either
// case) replaces it and the caret moves on, never past the fourth; Left and
// Right step between the digits; every other key is dropped, except Enter and
// Esc, which go on to the dialog's buttons. A paste types the hex digits of
// the clipboard's text in the same way. Mouse selections, drops and the
// context menu cannot change the text, so it always reads as an address.
class HexAddressBox : public QLineEdit {
    Q_OBJECT
public:
    explicit HexAddressBox(QWidget* parent = nullptr);

    // The four digits read as hex, 0000H..FFFFH.
    int32_t value() const;
    // Shows address AND FFFFH as four digits and selects the first.
    void setValue(int32_t address);
    // The index (0..3) of the selected digit.
    int caretIndex() const;
    void selectDigit(int index);

signals:
    // Every change of the text, typed or set.
    void valueChanged(int32_t value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void typeText(const QString& text);
    void textWasChanged(const QString& text);

    QString lastGood_ = QStringLiteral("0000");
};

}  // namespace corvalis
