#pragma once

namespace corvalis {

// What a device window hears from its device. A device tells its view after
// the state has changed; the view reads the new state back from the device.
// Each chip's view derives from this one and adds its registers' callbacks.
class DeviceView {
public:
    virtual ~DeviceView() = default;

    // BaseAddress changed: the DIP switches and the address text.
    virtual void AddressChanged() {}
    // The "&Set" box's checked or enabled state changed.
    virtual void AddressSetChanged() {}
    // The priority list's entries or its selection changed.
    virtual void PriorityListChanged() {}
    // The INT LED of unit went on or off.
    virtual void INTLedChanged(int unit) { (void)unit; }
};

}  // namespace corvalis
