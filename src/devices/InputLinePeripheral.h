#pragma once

#include "devices/InputPeripheral.h"

namespace corvalis {

// Eight switches, bit 7 at the left; "&Set" sends their value.
class InputLinePeripheral : public InputPeripheral {
public:
    void PortValue(int value) override { (void)value; }

    int value() const { return value_; }
    bool on(int bit) const { return (value_ >> bit) & 1; }

    void SetLineValue(int value);
    // A click on switch bit: flips it, sends nothing.
    void ToggleSwitch(int bit);
    // "&Set": sends the switch value, every press, changed or not.
    void Set() const { send(value_); }

private:
    int value_ = 0;
};

}  // namespace corvalis
