#pragma once

#include "devices/DeviceView.h"

namespace corvalis {

// What the DART window implements to follow its chip. The chip tells it after
// every store, whether the value changed or not; the view reads the chip.
class DARTView : public DeviceView {
public:
    // Register index (DARTObject::kRR0 .. DARTObject::kWR5) of channel (0 = A, 1 = B) was stored.
    virtual void RegisterChanged(int channel, int index) = 0;
    // The interrupt vector (WR2 of channel B) was stored.
    virtual void InterruptVectorChanged() = 0;
    // The "Rx/Tx Value" byte changed: a data write, a received character or a
    // channel reset.
    virtual void RxTxValueChanged() = 0;
};

}  // namespace corvalis
