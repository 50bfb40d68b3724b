/*
 * The hold stops bus writes alone; clicks and direct sets pass it, and all store through
 * SetLatchValue, which then tells any attached view.
 */
#include "devices/LatchObject.h"

namespace corvalis {

int LatchObject::ServiceIORQ_RD(int port) {
    (void)port;
    return value_;
}

void LatchObject::ServiceIORQ_WR(int port, int value) {
    (void)port;
    if (!held_) SetLatchValue(value);
}

void LatchObject::ClickLED(int bit) {
    if (bit < 0 || bit > 7) return;
    SetLatchValue(value_ ^ 1 << bit);
}

void LatchObject::SetLatchValue(int value) {
    value_ = value & 0xFF;
    if (auto* view = viewAs<LatchView>()) view->LatchValueChanged();
}

}  // namespace corvalis
