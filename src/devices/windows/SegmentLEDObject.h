#pragma once

#include <memory>

#include "devices/SegmentLedPeripheral.h"
#include "devices/windows/PeripheralWindow.h"

namespace corvalis {

class ReadyDelayBox;
class SegmentDigit;

// "7-Segment Display": one digit with its point, lit by the last byte
// delivered (every segment lit before the first), and the Ready Delay box.
class SegmentLEDObject : public PeripheralWindow {
    Q_OBJECT
public:
    explicit SegmentLEDObject(std::shared_ptr<SegmentLedPeripheral> display,
                              QWidget* parent = nullptr);

    void PeripheralChanged() override;

    SegmentDigit* Digit() const { return digit_; }
    ReadyDelayBox* ReadyDelay() const { return readyDelay_; }

private:
    SegmentLedPeripheral& display_;
    SegmentDigit* digit_;
    ReadyDelayBox* readyDelay_;
};

}  // namespace corvalis
