#pragma once

#include "devices/InputPeripheral.h"

namespace corvalis {

// Eight input lines (switches) and eight output lines (LEDs), bit 7 at the
// left. The output lines show what the device last delivered; every switch
// click sends input lines OR output lines, so the byte carries every line
// that is 1 on either side.
class BitControlLinePeripheral : public InputPeripheral {
public:
    // The device's output lines.
    void PortValue(int value) override;

    int inputLines() const { return inputs_; }
    int outputLines() const { return outputs_; }

    void SetInputLines(int value);
    // A click on switch bit: flips it, then sends.
    void ToggleSwitch(int bit);

private:
    int inputs_ = 0;
    int outputs_ = 0;
};

}  // namespace corvalis
