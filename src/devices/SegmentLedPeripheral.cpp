/*
 * Keeps the latest byte's low eight bits and reports every delivery.
 */
#include "devices/SegmentLedPeripheral.h"

namespace corvalis {

void SegmentLedPeripheral::PortValue(int value) {
    received_ = true;
    value_ = value & 0xFF;
    changed();
}

}  // namespace corvalis
