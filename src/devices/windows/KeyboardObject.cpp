/*
 * Builds a window around a picture box that passes keys to the peripheral itself; a change there
 * only schedules a repaint, which reads the character afresh.
 */
#include "devices/windows/KeyboardObject.h"

#include "devices/windows/KeyboardPicture.h"

namespace corvalis {

KeyboardObject::KeyboardObject(std::shared_ptr<KeyboardPeripheral> keyboard, QWidget* parent)
    : PeripheralWindow(keyboard, "Keyboard", QSize(2085, 1515), parent) {
    setObjectName("KeyboardObject");
    addTitleBox("Keyboard", QRect(60, 60, 1965, 285));
    picture_ = place(new KeyboardPicture(*keyboard, this), QRect(652, 495, 780, 825));
    focusFirst(picture_);
}

void KeyboardObject::PeripheralChanged() {
    picture_->update();
}

}  // namespace corvalis
