/*
 * Setting either byte stores its low eight bits and calls changed(); a click also sends.
 */
#include "devices/BitControlLinePeripheral.h"

namespace corvalis {

void BitControlLinePeripheral::PortValue(int value) {
    outputs_ = value & 0xFF;
    changed();
}

void BitControlLinePeripheral::SetInputLines(int value) {
    inputs_ = value & 0xFF;
    changed();
}

void BitControlLinePeripheral::ToggleSwitch(int bit) {
    // Bit 9 wraps to 1, so inputs 05H become 07H.
    SetInputLines(inputs_ ^ (1 << (bit & 7)));
    send(inputs_ | outputs_);
}

}  // namespace corvalis
