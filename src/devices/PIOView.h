#pragma once

#include "devices/DeviceView.h"

namespace corvalis {

// A PIO port's registers and handshake lines as its window shows them.
enum class PIORegister {
    Mode,
    IOControl,
    InterruptVector,
    InterruptControl,
    Mask,
    Data,       // the data register (ReadyData)
    Handshake,  // the Ready and Strobe LEDs
};

// The PIO window, as its PIO sees it.
class PIOView : public DeviceView {
public:
    // reg of port (0 = A, 1 = B) changed: its LEDs and labels.
    virtual void PIORegisterChanged(int port, PIORegister reg) {
        (void)port;
        (void)reg;
    }
};

}  // namespace corvalis
