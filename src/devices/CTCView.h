#pragma once

namespace corvalis {

// What the CTC window implements to follow its chip. The chip calls each
// member after it stored the value named, every time, whether it changed or
// not; the view reads the chip for the new value.
class CTCView {
public:
    virtual ~CTCView() = default;
    // The seven bit LEDs and labels of a channel's control word.
    virtual void ControlWordChanged(int channel) = 0;
    virtual void TimeConstantChanged(int channel) = 0;
    // The down counter's label and the channel's ZC/T0 LED.
    virtual void DownCounterChanged(int channel) = 0;
    virtual void CascadeLinkChanged(int channel) = 0;
    virtual void InterruptVectorChanged() = 0;
};

}  // namespace corvalis
