#pragma once

#include <memory>

#include "core/BusDevice.h"

namespace corvalis {

class PeripheralView;

// A peripheral's link back to the device unit it sends to (a PIO port or a
// DART channel, 0 = A, 1 = B). It holds the device weakly: once the device
// has gone (its window closed) the link is dead and a strobe through it does
// nothing, while the peripheral's own window may stay open.
class DeviceLink {
public:
    DeviceLink() = default;
    DeviceLink(std::weak_ptr<BusDevice> device, int index)
        : device_(std::move(device)), index_(index) {}

    // The device's Strobe(index) = value, if the device is still there.
    void Strobe(int value) const {
        if (auto device = device_.lock()) device->Strobe(index_, value & 0xFF);
    }
    bool connected() const { return !device_.expired(); }
    int index() const { return index_; }

private:
    std::weak_ptr<BusDevice> device_;
    int index_ = 0;
};

// A small peripheral hung off one PIO port or DART channel: it shows the
// bytes the device delivers, or sends the bytes the user enters. The device
// and the peripheral's window share it (std::shared_ptr), so a delivery never
// reaches a peripheral that has gone and a peripheral whose device closed
// keeps working for its window.
class PortPeripheral {
public:
    virtual ~PortPeripheral() = default;

    // The device delivers an output byte (0..255).
    virtual void PortValue(int value) = 0;
    // Clock ticks the device lets pass before it delivers a byte; 0 for the
    // input kinds. Asked anew at every tick while a byte waits.
    virtual int ReadyDelayValue() const = 0;
    // Input kinds: the device unit to send to, given once right after the
    // device has created and shown the window. The output kinds ignore it.
    virtual void Feedback(DeviceLink link) { (void)link; }

    // The window follows the peripheral while it is loaded.
    void attachView(PeripheralView* view) { view_ = view; }
    PeripheralView* view() const { return view_; }

protected:
    // Tells the attached window that what it shows has changed.
    void changed() const;

private:
    PeripheralView* view_ = nullptr;
};

}  // namespace corvalis
