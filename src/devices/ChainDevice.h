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
//     state                         INTPending  INTUnderService  IEO
//     idle                          0           0                IEI
//     requesting                    1           0                0
//     under service                 0           1                0
//     under service and requesting  1           1                0
//
// A device raises the processor's request (RegisterFile::INTPending) when it
// starts requesting with IEI high, and when IEI rises while it is
// requesting. A device clears it only through the chain's recomputation,
// when no device is left that the acknowledge could go to. Inside a device the lower unit
// number has the higher priority; a unit of higher priority than the highest
// one under service nests at once, the unit under service and lower ones
// wait until RETI releases it.
//
// The chain is worked out again from slot 1 down (Machine::RecomputeChain)
// after a device takes or changes a slot, resets, withdraws a request or
// closes, and after the processor's Reset, so no request waits behind a
// device that is gone; the processor's request then stands exactly when a
// device requests with IEI high, the one the acknowledge goes to. A device that found no free slot
// (all 60 held) has none: it takes no part in the chain (its requests reach nobody) until a slot
// frees and is chosen in its list.
//
// How a chip plugs in, besides DeviceBase's list:
//   - Pass the number of units (PIO 2, CTC 4, DART 2), and one INT LED for
//     the whole device (DART) or one per unit (PIO, CTC).
//   - Call RequestINT(unit) when a unit's interrupt condition arises.
//   - Override UnitVector(unit): the vector for an acknowledge of unit, read
//     after unit has gone under service.
//   - In its reset, call ResetChain() (and ClearUnit for the units it clears).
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
    bool INTPending() const override { return pending_; }
    bool INTUnderService() const override { return underService_; }
    bool UnitINTPending(int unit) const { return unitPending_[unit]; }
    bool UnitUnderService(int unit) const { return unitUnderService_[unit]; }
    // The INT LED of unit (LED 0 when the device has one for all), lit from a
    // request to its acknowledge.
    bool INTLed(int unit) const { return leds_[oneLed_ ? 0 : unit]; }

    void SetIEI(bool high) override;
    // The acknowledge: the highest-priority requesting unit goes under
    // service and its vector is returned. Lets no window event run.
    int DeviceVector() override;
    // RETI: the highest-priority unit under service is released.
    void ReleaseINT() override;
    // Unit's interrupt condition.
    void RequestINT(int unit);
    // The processor's Reset: no unit stays under service; units that waited
    // for the service to end make the device request.
    void EndService() override;

protected:
    virtual int UnitVector(int unit) = 0;
    // Chip reset's chain part: IEI and IEO high, no request, no service; then
    // the chain is worked out again. Units keep their flags (ClearUnit).
    void ResetChain();
    // Clears unit's request and service flags and puts its LED out.
    void ClearUnit(int unit);
    // Takes back unit's request before its acknowledge: its flag goes, and
    // its LED unless the device's one LED shows another unit's request. A
    // device left with no unit requesting stops requesting, and the chain is
    // worked out again.
    void WithdrawINT(int unit);

    void JoinChain() override;
    void LeaveChain() override;

private:
    void setINTPending(bool value);
    // IEO := level, handed to the device in the nearest occupied slot below.
    void PassIEO(bool level);
    void setLed(int unit, bool lit);
    void takeSlot(int slot);
    void broadcastPrioritySelection();
    void raiseProcessorRequest();
    int lowestUnderService() const;
    int lowestPending() const;

    const bool oneLed_;
    int prioritySlot_ = kNoSlot;
    std::vector<int> priorityList_;
    int priorityListIndex_ = -1;

    bool iei_ = true;
    bool ieo_ = true;
    bool pending_ = false;
    bool underService_ = false;
    std::vector<bool> unitPending_;
    std::vector<bool> unitUnderService_;
    std::vector<bool> leds_;
};

}  // namespace corvalis
