#include "devices/ChainDevice.h"

#include "core/Machine.h"
#include "devices/DeviceView.h"

namespace corvalis {

ChainDevice::ChainDevice(Machine& machine, int units, bool oneLed)
    : DeviceBase(machine, 4),
      oneLed_(oneLed),
      unitPending_(units),
      unitUnderService_(units),
      leds_(oneLed ? 1 : units) {}

ChainDevice::~ChainDevice() {
    view_ = nullptr;
    UnloadNow();
}

// --- the priority list -------------------------------------------------------

// At load the list offers the free slots and the device takes the first;
// with none free it holds no slot.
void ChainDevice::JoinChain() {
    prioritySlot_ = kNoSlot;
    priorityList_.clear();
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        if (!m_.frame.Priority(slot)) priorityList_.push_back(slot);
    }
    priorityListIndex_ = -1;
    if (view_) view_->PriorityListChanged();
    if (!priorityList_.empty()) PriorityList_Click(0);
}

void ChainDevice::LeaveChain() {
    if (prioritySlot_ == kNoSlot) return;
    m_.frame.SetPriority(prioritySlot_, nullptr);
    prioritySlot_ = kNoSlot;
    broadcastPrioritySelection();
    m_.RecomputeChain();
}

void ChainDevice::PriorityList_Click(int index) {
    if (!Loaded() || index < 0 || index >= static_cast<int>(priorityList_.size())) return;
    priorityListIndex_ = index;
    takeSlot(priorityList_[index]);
    if (view_) view_->PriorityListChanged();
}

void ChainDevice::takeSlot(int slot) {
    if (prioritySlot_ != kNoSlot) m_.frame.SetPriority(prioritySlot_, nullptr);
    prioritySlot_ = slot;
    m_.frame.SetPriority(slot, this);
    broadcastPrioritySelection();
    m_.RecomputeChain();
}

void ChainDevice::broadcastPrioritySelection() {
    for (const auto& entry : m_.frame.Components) {
        if (entry.device != this) entry.device->CheckPrioritySelection();
    }
}

void ChainDevice::CheckPrioritySelection() {
    priorityList_.clear();
    priorityListIndex_ = -1;
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        const BusDevice* holder = m_.frame.Priority(slot);
        if (holder && holder != this) continue;
        if (holder) priorityListIndex_ = static_cast<int>(priorityList_.size());
        priorityList_.push_back(slot);
    }
    if (view_) view_->PriorityListChanged();
}

// --- the daisy chain ---------------------------------------------------------

// A device requests while a unit waits above its highest-priority unit under
// service (with none under service, while any unit waits), and is under
// service while any unit is: both follow from the units, so no change of a
// unit's flags can leave the device's state behind.
bool ChainDevice::INTPending() const {
    return lowestPending() < lowestUnderService();
}

bool ChainDevice::INTUnderService() const {
    return lowestUnderService() < Units();
}

void ChainDevice::SetIEI(bool high) {
    iei_ = high;
    PassIEO(high && !INTUnderService() && !INTPending());
}

void ChainDevice::PassIEO(bool level) {
    ieo_ = level;
    if (prioritySlot_ == kNoSlot) return;
    for (int slot = prioritySlot_ + 1; slot <= kLastSlot; ++slot) {
        if (BusDevice* next = m_.frame.Priority(slot)) {
            next->SetIEI(level);
            return;
        }
    }
}

// Every change of a unit's flags ends here: the chain is worked out again,
// and with it the processor's request.
void ChainDevice::unitsChanged() {
    if (prioritySlot_ != kNoSlot) m_.RecomputeChain();
}

void ChainDevice::RequestINT(int unit) {
    if (unit < 0 || unit >= Units()) return;
    setLed(unit, true);
    unitPending_[unit] = true;
    unitsChanged();
}

int ChainDevice::DeviceVector() {
    const int unit = lowestPending();
    if (unit >= lowestUnderService()) {
        // Nothing that may interrupt (a chip took its request back): the
        // bus floats.
        return 0xFF;
    }
    setLed(unit, false);
    unitPending_[unit] = false;
    unitUnderService_[unit] = true;
    unitsChanged();
    return UnitVector(unit);
}

void ChainDevice::ReleaseINT() {
    const int unit = lowestUnderService();
    if (unit == Units()) return;
    unitUnderService_[unit] = false;
    unitsChanged();
}

void ChainDevice::ResetChain() {
    for (int unit = 0; unit < Units(); ++unit) {
        unitPending_[unit] = false;
        unitUnderService_[unit] = false;
        setLed(unit, false);
    }
    iei_ = true;
    ieo_ = true;
    unitsChanged();
}

void ChainDevice::EndService() {
    for (int unit = 0; unit < Units(); ++unit) unitUnderService_[unit] = false;
}

void ChainDevice::WithdrawINT(int unit) {
    if (unit < 0 || unit >= Units() || !unitPending_[unit]) return;
    unitPending_[unit] = false;
    // One LED for the device stays lit while another unit still requests.
    if (!oneLed_ || lowestPending() == Units()) setLed(unit, false);
    unitsChanged();
}

void ChainDevice::setLed(int unit, bool lit) {
    const int led = oneLed_ ? 0 : unit;
    if (leds_[led] == lit) return;
    leds_[led] = lit;
    if (view_) view_->INTLedChanged(led);
}

int ChainDevice::lowestUnderService() const {
    int unit = 0;
    while (unit < Units() && !unitUnderService_[unit]) ++unit;
    return unit;
}

int ChainDevice::lowestPending() const {
    int unit = 0;
    while (unit < Units() && !unitPending_[unit]) ++unit;
    return unit;
}

}  // namespace corvalis
