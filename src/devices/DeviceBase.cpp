#include "devices/DeviceBase.h"

#include "core/Machine.h"
#include "devices/DeviceView.h"
#include "devices/HexEntry.h"

namespace corvalis {

namespace {

int FirstSwitchBit(int ports) {
    return ports == 4 ? 2 : 0;
}

}  // namespace

DeviceBase::DeviceBase(Machine& machine, int ports)
    : m_(machine), ports_(ports), firstSwitchBit_(FirstSwitchBit(ports)) {}

// A device that was never unloaded leaves the tables now, telling no view;
// its owner lets it go only outside a clock phase (Unload keeps it alive
// across one).
DeviceBase::~DeviceBase() {
    view_ = nullptr;
    // Returns at once if the device has already been unloaded.
    UnloadNow();
}

void DeviceBase::Load() {
    if (loaded_) return;
    RegisterDevice();
    JoinChain();
}

void DeviceBase::RegisterDevice() {
    FrameState& frame = m_.frame;
    // The count is not lowered on unload, so a removed device's key is not handed out again here.
    componentKey_ = frame.ComponentCount;
    frame.Components.add(std::to_string(componentKey_), this);
    ++frame.ComponentCount;
    loaded_ = true;
    SetAddress(0);
}

void DeviceBase::Unload() {
    if (!loaded_ || unloadQueued_) return;
    view_ = nullptr;  // the window is going
    if (m_.run.InPhase()) {
        // Without a shared owner there is nothing to keep the device alive until later, so it
        // unloads at once.
        if (auto self = weak_from_this().lock()) {
            unloadQueued_ = true;
            m_.run.RunAfterPhase([self] { self->UnloadNow(); });
            return;
        }
    }
    UnloadNow();
}

void DeviceBase::UnloadNow() {
    if (!loaded_) return;
    // This walks Components to notify the devices, so it runs before the device removes itself
    // from that table.
    if (addressSet_) SetAddressSet(false);
    m_.frame.Components.remove(std::to_string(componentKey_));
    loaded_ = false;
    LeaveChain();
    view_ = nullptr;
}

// --- the address decoder -----------------------------------------------------

void DeviceBase::SetAddress(int a) {
    // The mask relies on the port count being a power of two: with 4 ports it is 0xFC, so 0x83
    // becomes 0x80.
    a &= 0xFF & ~(ports_ - 1);
    // Must come before the new base is stored, because claimPorts frees the ports counted from
    // baseAddress_.
    if (addressSet_) SetAddressSet(false);
    baseAddress_ = a;
    addressSetEnabled_ = portsFree(a);
    if (view_) {
        view_->AddressChanged();
        view_->AddressSetChanged();
    }
}

void DeviceBase::ClickSwitch(int k) {
    if (k < 0 || k >= SwitchCount()) return;
    const int bit = 1 << SwitchBit(k);
    SetAddress(baseAddress_ ^ bit);
}

void DeviceBase::SetAddressSet(bool checked) {
    if (checked == addressSet_) return;
    if (checked && !addressSetEnabled_) return;
    addressSet_ = checked;
    claimPorts(checked);
    if (view_) view_->AddressSetChanged();
    for (const auto& entry : m_.frame.Components) entry.device->CheckAddressSet();
}

void DeviceBase::CheckAddressSet() {
    // A device holding its ports would find them taken by itself and wrongly disable its own box.
    if (addressSet_) return;
    const bool enabled = portsFree(baseAddress_);
    if (enabled == addressSetEnabled_) return;
    addressSetEnabled_ = enabled;
    if (view_) view_->AddressSetChanged();
}

void DeviceBase::claimPorts(bool claim) {
    for (int p = baseAddress_; p < baseAddress_ + ports_; ++p) {
        // Freeing does not look at who holds a port, so it may run only for ports this device has
        // claimed.
        m_.frame.SetOUTPorts(p, claim ? this : nullptr);
    }
}

bool DeviceBase::portsFree(int base) const {
    for (int p = base; p < base + ports_; ++p) {
        if (m_.frame.OUTPorts(p)) return false;
    }
    return true;
}

// --- the hex entry box -------------------------------------------------------

void DeviceBase::EnterValue(std::string_view text) {
    if (const auto value = HexEntry::Read(text)) EntryEntered(entryKey_, *value);
}

void DeviceBase::EntryEntered(std::string_view key, uint32_t value) {
    // Other keys are ignored here. Excess high digits are cut off: 0x183 becomes 0x83 before
    // SetAddress applies its own mask.
    if (key == kAddressEntry) SetAddress(static_cast<int>(value & 0xFF));
}

}  // namespace corvalis
