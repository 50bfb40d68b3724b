/*
 * Stores and shows the key's low byte before strobing it.
 */
#include "devices/KeyboardPeripheral.h"

namespace corvalis {

void KeyboardPeripheral::KeyPressed(int code) {
    shown_ = code & 0xFF;
    changed();
    send(shown_);
}

}  // namespace corvalis
