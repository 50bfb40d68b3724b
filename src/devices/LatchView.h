#pragma once

#include "devices/DeviceView.h"

namespace corvalis {

// The latch window, as its latch sees it.
class LatchView : public DeviceView {
public:
    // LatchValue changed: the LEDs and the value text.
    virtual void LatchValueChanged() {}
};

}  // namespace corvalis
