/*
 * Stores the low eight bits before calling changed().
 */
#include "devices/LedLinePeripheral.h"

namespace corvalis {

void LedLinePeripheral::PortValue(int value) {
    value_ = value & 0xFF;
    changed();
}

}  // namespace corvalis
