#pragma once

#include "devices/InputPeripheral.h"

namespace corvalis {

// Sends each key pressed, one byte a key, nothing buffered; the window shows
// the last key's character.
class KeyboardPeripheral : public InputPeripheral {
public:
    void PortValue(int value) override { (void)value; }

    // A key press giving character code (1..255): shown, then strobed.
    void KeyPressed(int code);
    // The code of the last key pressed, or -1 before any.
    int shown() const { return shown_; }

private:
    int shown_ = -1;
};

}  // namespace corvalis
