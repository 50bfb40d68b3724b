#pragma once

#include "devices/PortPeripheral.h"

namespace corvalis {

// What the keyboard, the input line and the bit control line share: the
// device unit that Feedback named, to which they strobe their bytes at once.
class InputPeripheral : public PortPeripheral {
public:
    int ReadyDelayValue() const override { return 0; }
    void Feedback(DeviceLink link) override { device_ = std::move(link); }
    const DeviceLink& device() const { return device_; }

protected:
    // The device's Strobe(index) = value; nothing while no device is linked
    // or after it has gone.
    void send(int value) const { device_.Strobe(value); }

private:
    DeviceLink device_;
};

}  // namespace corvalis
