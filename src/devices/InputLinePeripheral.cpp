/*
 * Switch changes store the low byte and call changed(); sending waits for Set.
 */
#include "devices/InputLinePeripheral.h"

namespace corvalis {

void InputLinePeripheral::SetLineValue(int value) {
    value_ = value & 0xFF;
    changed();
}

void InputLinePeripheral::ToggleSwitch(int bit) {
    SetLineValue(value_ ^ (1 << (bit & 7)));
}

}  // namespace corvalis
