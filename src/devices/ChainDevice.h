#pragma once

#include <vector>

#include "devices/DeviceBase.h"

namespace corvalis {

// A bus device in the interrupt daisy chain (PIO, CTC, DART): its priority
// slot and list, and the chain logic of the Z80 family's interrupt
// structure, shared by every chip that has interrupting units.
//
// The chain. Slot 1 of Priority is the highest. A device's IEI comes from
// the IEO of the device in the nearest occupied slot above it (high for the
// first); its IEO is IEI AND NOT requesting AND NOT under service, and goes
// to the nearest occupied slot below:
//
//     IEI=1 -> [slot 1] -IEO-> [slot 4] -IEO-> [slot 9] -IEO-> (nothing)
//
// Inside a device the lower unit number has the higher priority. Each unit
// holds two flags, UnitINTPending and UnitUnderService, and the device's
// state follows from them alone, with s the highest-priority unit under
// service (none: past the last unit):
//
//     INTPending       a unit above s requests    (with none under service: any)
//     INTUnderService  some unit is under service
//
//     state                         INTPending  INTUnderService  IEO
//     idle                          0           0                IEI
//     requesting                    1           0                0
//     under service                 0           1                0
//     under service and requesting  1           1                0
//
// So a unit of higher priority than every unit under service nests at once;
// the units under service and those below them wait until RETI releases
// them. Every change of a unit's flags (request, acknowledge, release,
// withdrawal, reset) and of the chain's shape (a slot taken or left, the
// processor's Reset) works the whole chain out again from slot 1 down
// (Machine::RecomputeChain), which then sets the processor's request
// (RegisterFile::INTPending) when a device may be acknowledged and clears it
// when none may (Machine::InterruptingDevice). A device that found no free
// slot (all 60 held) has none: it takes no part in the chain (its requests
// reach nobody) until a slot frees and is chosen in its list.
//
// How a chip plugs in, besides DeviceBase's list:
//   - Pass the number of units (PIO 2, CTC 4, DART 2), and one INT LED for
//     the whole device (DART) or one per unit (PIO, CTC).
//   - Call RequestINT(unit) when a unit's interrupt condition arises.
//   - Override UnitVector(unit): the vector for an acknowledge of unit, read
//     after unit has gone under service.
//   - In its reset, call ResetChain().
//   - Call WithdrawINT(unit) when a command takes back a unit's request
//     before its acknowledge.
//   - The processor reaches INTPending, IEI, DeviceVector, INTUnderService,
//     ReleaseINT, EndService and SetIEI through BusDevice; the DART's "RETI"
//     command calls ReleaseINT itself.
class ChainDevice : public DeviceBase {
public:
    // The slot value of a device that holds none.
    static constexpr int kNoSlot = 257;
    static constexpr int kFirstSlot = 1;
    static constexpr int kLastSlot = 60;

    ChainDevice(Machine& machine, int units, bool oneLed);
    ~ChainDevice() override;

    // --- the priority list ---------------------------------------------------
    int PrioritySlot() const { return prioritySlot_; }
    // The slots the list offers (the free ones and the device's own, in
    // ascending order) and the index of the selected one (-1 for none).
    const std::vector<int>& PriorityList() const { return priorityList_; }
    int PriorityListIndex() const { return priorityListIndex_; }
    // The user's choice of entry index: the device moves to that slot, every
    // other device refills its list and the chain is worked out again.
    void PriorityList_Click(int index);
    void CheckPrioritySelection() override;

    // --- the daisy chain -----------------------------------------------------
    int Units() const { return static_cast<int>(unitPending_.size()); }
    bool IEI() const override { return iei_; }
    bool IEO() const { return ieo_; }
    bool INTPending() const override;
    bool INTUnderService() const override;
    bool UnitINTPending(int unit) const { return unitPending_[unit]; }
    bool UnitUnderService(int unit) const { return unitUnderService_[unit]; }
    // The INT LED of unit (LED 0 when the device has one for all), lit from a
    // request to its acknowledge.
    bool INTLed(int unit) const { return leds_[oneLed_ ? 0 : unit]; }

    // IEI := high; the device's IEO, worked out from it, handed down.
    void SetIEI(bool high) override;
    // The acknowledge: the highest-priority requesting unit goes under
    // service and its vector is returned. Lets no window event run.
    int DeviceVector() override;
    // RETI: the highest-priority unit under service is released.
    void ReleaseINT() override;
    // Unit's interrupt condition.
    void RequestINT(int unit);
    // The processor's Reset: no unit stays under service, so units that
    // waited for a service to end request now. The machine works the chain
    // out afterwards.
    void EndService() override;

protected:
    virtual int UnitVector(int unit) = 0;
    // Chip reset's chain part: no unit requests or is under service, every
    // INT LED out, IEI and IEO high; then the chain is worked out again.
    void ResetChain();
    // Takes back unit's request before its acknowledge: its flag goes, and
    // its LED unless the device's one LED shows another unit's request.
    void WithdrawINT(int unit);

    void JoinChain() override;
    void LeaveChain() override;

private:
    // After any change of a unit's flags: the chain worked out again.
    void unitsChanged();
    // IEO := level, handed to the device in the nearest occupied slot below.
    void PassIEO(bool level);
    void setLed(int unit, bool lit);
    void takeSlot(int slot);
    void broadcastPrioritySelection();
    int lowestUnderService() const;
    int lowestPending() const;

    const bool oneLed_;
    int prioritySlot_ = kNoSlot;
    std::vector<int> priorityList_;
    int priorityListIndex_ = -1;

    bool iei_ = true;
    bool ieo_ = true;
    std::vector<bool> unitPending_;
    std::vector<bool> unitUnderService_;
    std::vector<bool> leds_;
};

}  // namespace corvalis
