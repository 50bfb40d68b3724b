#pragma once

#include <memory>
#include <string_view>

#include "devices/PortPeripheral.h"

namespace corvalis {

// The peripherals a device port or channel can carry, in the order of the
// PIO's peripheral list; a DART's lists offer some of them in this order.
enum class PeripheralKind {
    None,
    InputLine,
    LedLine,
    SegmentLed,
    BitControlLine,
    GreenScreen,
    Keyboard,
};
inline constexpr int kPeripheralKinds = 7;

// The list entry that chooses kind: "<No Connection>", "Input Line", ...
std::string_view PeripheralEntry(PeripheralKind kind);
// The input kinds take Feedback from the device (keyboard, input line, bit control line).
bool TakesFeedback(PeripheralKind kind);
// A new peripheral of kind; null for None.
std::shared_ptr<PortPeripheral> MakePeripheral(PeripheralKind kind);

}  // namespace corvalis
