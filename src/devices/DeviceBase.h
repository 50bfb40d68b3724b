#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/BusDevice.h"

namespace corvalis {

class DeviceView;
class Machine;

// What every bus device shares, whatever chip it is: its place in the
// frame's device collection, its address decoder, the hidden hex entry box
// and its unload.
//
// Address decoder. A device answers a block of ports from BaseAddress: one
// port on the latch, four on the PIO, CTC and DART (port bits 1-0 pick the
// register, so the base is a multiple of 4). The DIP switches show the
// address bits the decoder compares:
//
//     latch:           | A7 | A6 | A5 | A4 | A3 | A2 | A1 | A0 |   switches 0..7
//     PIO, CTC, DART:  | A7 | A6 | A5 | A4 | A3 | A2 |  register  switches 0..5
//
// "&Set" has three states: unchecked and disabled (a port it would claim is
// held by another device: the only sign of a conflict), unchecked and
// enabled (all free), checked (the device holds its ports in OUTPorts).
// Every claim or release is followed by CheckAddressSet to every device, so
// no port is ever held by two.
//
// Lifetime. A device is made with std::make_shared and handed to whatever
// must reach it later without owning it as a std::weak_ptr from
// weak_from_this() (an input peripheral gets a DeviceLink over it): a call
// through an expired link does nothing. The frame's tables (OUTPorts, Priority,
// Components) hold plain pointers, which Unload empties before the device can
// go. Unload called while the processor is inside a clock phase (a view's
// callback from inside the phase) waits until the phase is over; the device
// keeps itself alive until then.
//
// How a chip plugs in:
//   - Derive from DeviceBase (the latch) or from ChainDevice (PIO, CTC,
//     DART; see ChainDevice.h), passing the number of ports it decodes.
//   - Implement ServiceIORQ_RD and ServiceIORQ_WR; override ClockTick and
//     Strobe where the chip uses them.
//   - Call Load() once, right after make_shared, before anything else, and
//     Unload() when its window closes (or let the destructor do it).
//   - For its own hex entries, override EntryEntered: call DeviceBase's for
//     the key "addr", mask the value to the register's width for its own keys.
//   - Its view derives from DeviceView (PIOView : DeviceView). Offer an
//     attachView(PIOView*) that calls DeviceBase's, keep no view pointer of
//     its own and reach the view through viewAs<PIOView>(): Unload detaches
//     it, so nothing calls a window that has gone.
class DeviceBase : public BusDevice, public std::enable_shared_from_this<DeviceBase> {
public:
    // The entry key of the address in the hex box.
    static constexpr std::string_view kAddressEntry = "addr";

    // machine outlives the device; ports is 1 (latch) or 4 (PIO, CTC, DART).
    DeviceBase(Machine& machine, int ports);
    ~DeviceBase() override;
    DeviceBase(const DeviceBase&) = delete;
    DeviceBase& operator=(const DeviceBase&) = delete;

    // --- life ----------------------------------------------------------------
    // RegisterDevice(), then a chain device takes the lowest free priority slot
    // (JoinChain). A chip whose reset runs between the two overrides it.
    virtual void Load();
    // The window closes: the ports freed (every device re-tests its "&Set"),
    // the device out of Components (and of Priority). Inside a clock phase it
    // happens when the phase is over. A second call does nothing.
    void Unload();
    bool Loaded() const { return loaded_; }

    // The window attaches itself while it is loaded; Unload detaches it.
    void attachView(DeviceView* view) { view_ = view; }
    DeviceView* view() const { return view_; }
    Machine& machine() const { return m_; }

    // --- the address decoder -------------------------------------------------
    int ComponentKey() const { return componentKey_; }
    int BaseAddress() const { return baseAddress_; }
    int GetAddress() const { return baseAddress_; }
    int PortCount() const { return ports_; }
    // Takes address a (masked to the decoder's bits). A checked "&Set" is
    // unchecked first, which frees the old ports; "&Set" is then enabled if
    // the new ports are all free.
    void SetAddress(int a);
    // DIP switches: SwitchCount of them, switch k showing address bit SwitchBit(k).
    int SwitchCount() const { return 8 - firstSwitchBit_; }
    int SwitchBit(int k) const { return k + firstSwitchBit_; }
    bool SwitchOn(int k) const { return baseAddress_ >> SwitchBit(k) & 1; }
    // A click on switch k flips its address bit (and so drops a claim).
    void ClickSwitch(int k);

    bool AddressSet() const { return addressSet_; }
    bool AddressSetEnabled() const { return addressSetEnabled_; }
    // The "&Set" box's click handling: checked claims the ports in OUTPorts,
    // unchecked frees them; then CheckAddressSet to every device, this one
    // included. Checking a disabled box does nothing.
    void SetAddressSet(bool checked);
    void CheckAddressSet() override;

    // --- the hex entry box ---------------------------------------------------
    // What the box edits: "addr" or a chip's own key.
    const std::string& EntryKey() const { return entryKey_; }
    void OpenEntry(std::string_view key) { entryKey_ = key; }
    // Enter in the box: text that is empty after HexEntry's filter changes
    // nothing; otherwise its unsigned value goes to EntryEntered.
    void EnterValue(std::string_view text);

protected:
    // Registration: ComponentKey from ComponentCount, added to Components
    // under its decimal text, ComponentCount + 1; then SetAddress(0).
    void RegisterDevice();

    // The attached view as the chip's own view type (null when none).
    template <class View>
    View* viewAs() const {
        return static_cast<View*>(view_);
    }

    // A value entered for key. "addr" sets the address; a chip handles its
    // own keys and passes the rest here.
    virtual void EntryEntered(std::string_view key, uint32_t value);
    // The chain's part of Load and Unload (ChainDevice): nothing here.
    virtual void JoinChain() {}
    virtual void LeaveChain() {}
    // Unload at once. A class that overrides LeaveChain calls it from its own
    // destructor, where its override is still the one that runs.
    void UnloadNow();

    Machine& m_;
    DeviceView* view_ = nullptr;

private:
    void claimPorts(bool claim);
    bool portsFree(int base) const;

    const int ports_;
    const int firstSwitchBit_;
    int componentKey_ = 0;
    int baseAddress_ = 0;
    bool addressSet_ = false;
    bool addressSetEnabled_ = false;
    bool loaded_ = false;
    bool unloadQueued_ = false;
    std::string entryKey_;
};

}  // namespace corvalis
