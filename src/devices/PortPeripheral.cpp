/*
 * Passes a peripheral's change on to its window, if one is attached.
 */
#include "devices/PortPeripheral.h"

#include "devices/PeripheralView.h"

namespace corvalis {

void PortPeripheral::changed() const {
    if (view_) view_->PeripheralChanged();
}

}  // namespace corvalis
