#pragma once

namespace corvalis {

// What a peripheral's window implements to follow it: told after every
// change of what the peripheral shows, it reads the peripheral and repaints.
class PeripheralView {
public:
    virtual ~PeripheralView() = default;
    virtual void PeripheralChanged() = 0;
};

}  // namespace corvalis
