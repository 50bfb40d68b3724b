#pragma once

#include <QWidget>

namespace corvalis {

class KeyboardPeripheral;

// The keyboard's picture box: once it has the focus (a click or Tab gives
// it) every key press goes to the keyboard as its character code, Tab
// included, and the picture shows the last key's character at its top left.
class KeyboardPicture : public QWidget {
    Q_OBJECT
public:
    KeyboardPicture(KeyboardPeripheral& keyboard, QWidget* parent);

    // The code a key press gives (1..255), or 0 when it gives none (a shift
    // key alone, a key beyond Latin-1).
    static int CharacterCode(const QKeyEvent& event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KeyboardPeripheral& keyboard_;
};

}  // namespace corvalis
