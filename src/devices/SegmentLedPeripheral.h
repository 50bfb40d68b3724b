#pragma once

#include "devices/OutputPeripheral.h"

namespace corvalis {

// A 7-segment digit with a decimal point. Bit i of the byte lights segment i,
// in the wiring of this board rather than the customary a-to-g order:
//
//        --0--
//       |     |
//       2     1
//       |     |
//        --3--
//       |     |
//       5     4
//       |     |
//        --6--  7 (point)
//
//   | DP | bottom | lower left | lower right | middle | upper left | upper right | top |
//     7     6        5            4             3        2            1             0
//
// A new display shows every segment lit until the first byte arrives.
class SegmentLedPeripheral : public OutputPeripheral {
public:
    enum Segment {
        kTop = 0,
        kUpperRight = 1,
        kUpperLeft = 2,
        kMiddle = 3,
        kLowerRight = 4,
        kLowerLeft = 5,
        kBottom = 6,
        kPoint = 7,
    };

    void PortValue(int value) override;

    bool received() const { return received_; }
    int value() const { return value_; }
    bool lit(int segment) const { return !received_ || ((value_ >> segment) & 1); }

private:
    bool received_ = false;
    int value_ = 0;
};

}  // namespace corvalis
