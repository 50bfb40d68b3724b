#pragma once

#include <QLineEdit>

namespace corvalis {

// A four-digit hex address box that is typed over one digit at a time. It
// always holds exactly four upper-case hex digits with one of them selected
// as a block caret: a typed hex digit (letters upper-cased) replaces it and
// the caret moves on, stopping on the fourth; Left and Right move between
// the digits; every other key is dropped, and nothing can paste, drop or
// delete. Enter, Escape and the menu shortcuts still reach the window.
class AddressBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit AddressBox(QWidget* parent = nullptr);

    int value() const;
    // Shows value AND FFFFH; emits no edited().
    void setValue(int value);
    int caret() const { return caret_; }

  signals:
    // A typed digit changed the value.
    void edited(int value);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void selectCaret(int position);

    int caret_ = 0;
};

}  // namespace corvalis
