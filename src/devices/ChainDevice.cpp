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
    const bool joining = prioritySlot_ == kNoSlot;
    if (!joining) m_.frame.SetPriority(prioritySlot_, nullptr);
    prioritySlot_ = slot;
    m_.frame.SetPriority(slot, this);
    // Outside the chain the device's input was connected to nothing, so a
    // request that it holds now reaches the processor if the chain lets it.
    if (joining) iei_ = false;
    broadcastPrioritySelection();
    m_.RecomputeChain();
}

void ChainDevice::broadcastPrioritySelection() {
    for (const auto& item : m_.frame.Components) {
        if (item.second != this) item.second->CheckPrioritySelection();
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

void ChainDevice::SetIEI(bool high) {
    const bool rising = high && !iei_;
    iei_ = high;
    if (rising && pending_) raiseProcessorRequest();
    PassIEO(high && !underService_ && !pending_);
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

void ChainDevice::setINTPending(bool value) {
    if (value && iei_ && !ieo_) raiseProcessorRequest();
    pending_ = value;
}

void ChainDevice::raiseProcessorRequest() {
    if (prioritySlot_ != kNoSlot) m_.regs.SetINTPending(true);
}

void ChainDevice::RequestINT(int unit) {
    if (unit < 0 || unit >= Units()) return;
    setLed(unit, true);
    unitPending_[unit] = true;
    if (pending_) return;
    if (underService_) {
        // A unit waits while it, or one above it, is under service.
        if (unit >= lowestUnderService()) return;
    } else {
        PassIEO(false);
    }
    setINTPending(true);
}

int ChainDevice::DeviceVector() {
    const int unit = lowestPending();
    setINTPending(false);
    if (unit == Units()) {
        // No unit requests any more (a chip cleared it): the bus floats, and
        // the chain must not stay blocked by a request that has gone.
        if (!underService_) PassIEO(iei_);
        return 0xFF;
    }
    underService_ = true;
    setLed(unit, false);
    unitPending_[unit] = false;
    unitUnderService_[unit] = true;
    return UnitVector(unit);
}

void ChainDevice::ReleaseINT() {
    const int unit = lowestUnderService();
    if (unit == Units()) return;
    unitUnderService_[unit] = false;
    if (lowestUnderService() != Units()) return;
    if (lowestPending() == Units()) {
        underService_ = false;
        PassIEO(iei_);
        return;
    }
    PassIEO(false);
    setINTPending(true);
}

void ChainDevice::ResetChain() {
    iei_ = true;
    ieo_ = true;
    pending_ = false;
    underService_ = false;
    m_.RecomputeChain();
}

void ChainDevice::EndService() {
    for (int unit = 0; unit < Units(); ++unit) unitUnderService_[unit] = false;
    if (!underService_) return;
    underService_ = false;
    if (lowestPending() != Units()) pending_ = true;
}

void ChainDevice::WithdrawINT(int unit) {
    if (unit < 0 || unit >= Units() || !unitPending_[unit]) return;
    unitPending_[unit] = false;
    const bool othersPending = lowestPending() != Units();
    // One LED for the device stays lit while another unit still requests.
    if (!oneLed_ || !othersPending) setLed(unit, false);
    // A unit that waits for a service above it to end is no request to the
    // processor: only one that may interrupt now keeps the device asking.
    const bool othersRequest =
        lowestPending() < (underService_ ? lowestUnderService() : Units());
    if (!pending_ || othersRequest) return;
    pending_ = false;
    m_.RecomputeChain();
}

void ChainDevice::ClearUnit(int unit) {
    if (unit < 0 || unit >= Units()) return;
    unitPending_[unit] = false;
    unitUnderService_[unit] = false;
    setLed(unit, false);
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
