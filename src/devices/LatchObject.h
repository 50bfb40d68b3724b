#pragma once

#include "devices/DeviceBase.h"
#include "devices/LatchView.h"

namespace corvalis {

// An 8-bit latch on one I/O port: an OUT stores the byte unless the latch is
// held, an IN reads it back whatever the hold says. Its eight LEDs show the
// stored byte, bit 7 at the left; a click on one flips that bit, held or not.
// It takes no part in the interrupt daisy chain.
//
//     port BaseAddress:  | D7 | D6 | D5 | D4 | D3 | D2 | D1 | D0 |  LEDs 7..0
class LatchObject : public DeviceBase {
public:
    explicit LatchObject(Machine& machine) : DeviceBase(machine, 1) {}

    void attachView(LatchView* view) { DeviceBase::attachView(view); }

    // The port is not looked at: the latch answers only its one port.
    int ServiceIORQ_RD(int port) override;
    void ServiceIORQ_WR(int port, int value) override;

    int LatchValue() const { return value_; }
    // The "Latch" box: checked holds the value against OUT.
    bool Held() const { return held_; }
    void SetHeld(bool held) { held_ = held; }
    bool LedOn(int bit) const { return value_ >> bit & 1; }
    // A click on LED bit (0..7).
    void ClickLED(int bit);
    // Stores value AND FFH and shows it.
    void SetLatchValue(int value);

    // The latch is inert to what only a peripheral would send it.
    int ReadyDelayValue() const { return 0; }
    void SetPortValue(int value) { (void)value; }

private:
    int value_ = 0;
    bool held_ = false;
};

}  // namespace corvalis
