#pragma once

#include "devices/OutputPeripheral.h"

namespace corvalis {

// Eight LEDs, bit 7 at the left: each byte delivered lights the LEDs of its 1 bits.
class LedLinePeripheral : public OutputPeripheral {
public:
    void PortValue(int value) override;

    int value() const { return value_; }  // the last byte, 0 before any
    bool lit(int bit) const { return (value_ >> bit) & 1; }

private:
    int value_ = 0;
};

}  // namespace corvalis
