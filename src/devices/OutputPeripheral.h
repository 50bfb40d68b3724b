#pragma once

#include "devices/PortPeripheral.h"

namespace corvalis {

// What the LED line, the 7-segment LED and the green screen share: the Ready
// Delay, the clock ticks the device lets pass before it delivers a byte.
class OutputPeripheral : public PortPeripheral {
public:
    static constexpr int kDefaultReadyDelay = 60;
    // The device's tick count starts again beyond 30000, so a larger delay
    // would never pass and the byte would never arrive.
    static constexpr int kMaxReadyDelay = 30000;

    int ReadyDelayValue() const override { return readyDelay_; }
    // The Ready Delay box's value, clamped to 0..kMaxReadyDelay; an empty box is 0.
    void SetReadyDelay(int ticks);

private:
    int readyDelay_ = kDefaultReadyDelay;
};

}  // namespace corvalis
