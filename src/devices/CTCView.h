#pragma once

#include "devices/DeviceView.h"

namespace corvalis {

// The CTC window, as its chip sees it. The chip calls each member after it
// stored the value named, every time, whether it changed or not; the view
// reads the chip for the new value.
class CTCView : public DeviceView {
public:
    // The seven bit LEDs and labels of a channel's control word.
    virtual void ControlWordChanged(int channel) { (void)channel; }
    virtual void TimeConstantChanged(int channel) { (void)channel; }
    // The down counter's label and the channel's ZC/T0 LED.
    virtual void DownCounterChanged(int channel) { (void)channel; }
    virtual void CascadeLinkChanged(int channel) { (void)channel; }
    virtual void InterruptVectorChanged() {}
};

}  // namespace corvalis
