#include "devices/DARTObject.h"

#include <utility>

#include "core/Machine.h"

namespace corvalis {

namespace {

constexpr int kChannelBit = 0x01;  // port bit 0: B/A
constexpr int kControlBit = 0x02;  // port bit 1: C/D

}  // namespace

DARTObject::DARTObject(Machine& machine) : ChainDevice(machine, kChannels, true) {
    for (int c = 0; c < kChannels; ++c) channels_[c].regs[kRR0] = kTxEmpty;
}

void DARTObject::Load() {
    if (Loaded()) return;
    // Registering marks the device loaded, so a second Load returns early. The reset comes before
    // JoinChain, so that the device enters the chain with no request left over.
    RegisterDevice();
    Reset();
    JoinChain();
}

// --- the processor's side ------------------------------------------------------

void DARTObject::ServiceIORQ_WR(int port, int value) {
    // The two low port bits select independently: base + 3 has both set, which is control of
    // channel B.
    const int channel = port & kChannelBit;
    value &= 0xFF;
    if (port & kControlBit) {
        writeControl(channel, value);
        return;
    }
    Channel& ch = channels_[channel];
    ch.data.tx = value;
    // A count of 0 marks the byte as waiting. A second write before delivery replaces the byte and
    // starts its delay again.
    ch.txDelayCount = 0;
    setRxTxValue(value);
    SetRegister(kRR0, channel, ch.regs[kRR0] & ~kTxEmpty);
}

int DARTObject::ServiceIORQ_RD(int port) {
    const int channel = port & kChannelBit;
    if (port & kControlBit) return readControl(channel);
    Channel& ch = channels_[channel];
    // Only the flag is cleared; the byte stays, so reading again without a new character returns
    // the same value.
    SetRegister(kRR0, channel, ch.regs[kRR0] & ~kRxAvailable);
    return ch.data.rx;
}

void DARTObject::writeControl(int channel, int value) {
    Channel& ch = channels_[channel];
    const int pointer = ch.regs[kWR0] & kPointerMask;
    if (pointer == 0) {
        // The store must come before the command: a channel reset zeroes WR0 too, so writing 0x1B
        // ends with pointer 0, not 3.
        SetRegister(kWR0, channel, value);
        runCommand(channel, value & kCommandMask);
        return;
    }
    // The pointer is already saved in a local, so it can be cleared before the store. Writing 0x03
    // and then 0xC1 puts 0xC1 in WR3 and leaves the next control access at pointer 0.
    returnPointer(channel);
    switch (pointer) {
        case 1: SetRegister(kWR1, channel, value); break;
        case 2:
            // The vector is held once for the chip, so a write through channel A is dropped,
            // though it still uses up the pointer.
            if (channel == kChannelB) SetInterruptVector(value);
            break;
        case 3: SetRegister(kWR3, channel, value); break;
        case 4: SetRegister(kWR4, channel, value); break;
        case 5: SetRegister(kWR5, channel, value); break;
        default: break;  // 6 and 7 name no register
    }
}

int DARTObject::readControl(int channel) {
    const Channel& ch = channels_[channel];
    const int pointer = ch.regs[kWR0] & kPointerMask;
    int result = 0;
    switch (pointer) {
        // The pointer is already 0, so returning here avoids a pointless store and view update.
        case 0: return ch.regs[kRR0];
        case 1: result = ch.regs[kRR1]; break;
        case 2:
            if (channel == kChannelB) result = vector_;
            break;
        default: break;  // no such read register
    }
    returnPointer(channel);
    return result;
}

// The command bits stay in WR0 for the window to show; they do not run again.
void DARTObject::returnPointer(int channel) {
    SetRegister(kWR0, channel, channels_[channel].regs[kWR0] & ~kPointerMask);
}

void DARTObject::runCommand(int channel, int command) {
    Channel& ch = channels_[channel];
    switch (command) {
        case kResetExtStatus:
            SetRegister(kRR0, channel, ch.regs[kRR0] & (kRxAvailable | kTxEmpty));
            break;
        case kChannelReset: ChannelReset(channel); break;
        case kIntOnNextRx: ch.FirstRxSeen = false; break;
        case kResetTxInt:
            SetRegister(kRR0, channel, ch.regs[kRR0] & ~kIntPendingBit);
            // A transmit request not yet acknowledged is taken back; one for
            // a received character stays.
            if (ch.txRequest) {
                ch.txRequest = false;
                if (!ch.rxRequest) WithdrawINT(channel);
            }
            break;
        case kReti:
            if (channel == kChannelA) ReleaseINT();
            break;
        default: break;  // null code, not used, error reset
    }
}

// --- transmission and reception -------------------------------------------------

void DARTObject::ClockTick(int ticks) {
    for (int c = 0; c < kChannels; ++c) {
        Channel& ch = channels_[c];
        if (ch.txDelayCount == kTxIdle) continue;
        PortPeripheral* out = output_[c].get();
        if (!out) continue;  // the byte waits, its count unchanged
        // The test comes before the addition, so a byte is never delivered on the first tick after
        // its write. With a delay of 10 and 4 ticks a call, the count goes 0, 4, 8, 12 and the
        // fourth call delivers.
        if (ch.txDelayCount > out->ReadyDelayValue()) {
            ch.txDelayCount = kTxIdle;
            out->PortValue(ch.data.tx);
            SetRegister(kRR0, c, ch.regs[kRR0] | kTxEmpty);
            if (ch.regs[kWR1] & kTxIntEnable) {
                ch.txRequest = true;
                RequestINT(c);
            }
        } else {
            ch.txDelayCount += ticks;
        }
    }
}

void DARTObject::Strobe(int index, int value) {
    if (index < 0 || index >= kChannels) return;
    Channel& ch = channels_[index];
    if (!(ch.regs[kWR3] & kRxEnable)) return;
    ch.data.rx = value & 0xFF;
    setRxTxValue(ch.data.rx);
    SetRegister(kRR0, index, ch.regs[kRR0] | kRxAvailable);
    switch (ch.regs[kWR1] & kRxIntMask) {
        case 0: break;
        case kRxIntFirst:
            if (!ch.FirstRxSeen) {
                ch.FirstRxSeen = true;
                ch.rxRequest = true;
                RequestINT(index);
            }
            break;
        default:
            ch.rxRequest = true;
            RequestINT(index);
            break;
    }
}

void DARTObject::SetOutputPeripheral(int channel, std::shared_ptr<PortPeripheral> peripheral) {
    // A byte already waiting goes to the new peripheral, its count kept and compared with that
    // peripheral's own delay.
    output_[channel] = std::move(peripheral);
}

void DARTObject::SetInputPeripheral(int channel, std::shared_ptr<PortPeripheral> peripheral) {
    input_[channel] = std::move(peripheral);
    // The link is built on a weak pointer because the DART owns the peripheral; an owning pointer
    // back would keep both alive.
    if (input_[channel]) input_[channel]->Feedback(DeviceLink(weak_from_this(), channel));
}

// --- registers ---------------------------------------------------------------

void DARTObject::SetRegister(int index, int channel, int value) {
    // The index comes before the channel here, the reverse of ToggleRegisterBit and
    // RegisterChanged. Both are ints, so swapped arguments still compile.
    channels_[channel].regs[index] = value & 0xFF;
    if (auto* view = viewAs<DARTView>()) view->RegisterChanged(channel, index);
}

void DARTObject::SetInterruptVector(int value) {
    vector_ = value & kVectorMask;
    if (auto* view = viewAs<DARTView>()) view->InterruptVectorChanged();
}

void DARTObject::ToggleRegisterBit(int channel, int index, int bit) {
    const int value = channels_[channel].regs[index] ^ (1 << bit);
    SetRegister(index, channel, value);
    // A click on a pointer bit also runs the command held in the byte: with WR0 at 0x28, flipping
    // bit 0 gives 0x29 and runs the Tx interrupt reset again.
    if (index == kWR0) runCommand(channel, value & kCommandMask);
}

void DARTObject::ToggleVectorBit(int bit) {
    // Flipping bit 0 has no effect, since SetInterruptVector masks it off.
    SetInterruptVector(vector_ ^ (1 << bit));
}

void DARTObject::setRxTxValue(int value) {
    rxTxValue_ = value;
    if (auto* view = viewAs<DARTView>()) view->RxTxValueChanged();
}

void DARTObject::ChannelReset(int channel) {
    for (int k = 0; k < kRegisters; ++k) SetRegister(k, channel, k == kRR0 ? kTxEmpty : 0);
    Channel& ch = channels_[channel];
    ch.txDelayCount = kTxIdle;
    ch.FirstRxSeen = false;
    setRxTxValue(0);
}

void DARTObject::Reset() {
    for (int c = 0; c < kChannels; ++c) {
        channels_[c].txRequest = false;
        channels_[c].rxRequest = false;
    }
    ResetChain();
    ChannelReset(kChannelA);
    ChannelReset(kChannelB);
}

// The acknowledged channel's request, whatever it was for, is served.
int DARTObject::UnitVector(int unit) {
    // One acknowledge answers both causes, so a later Tx interrupt reset finds nothing to
    // withdraw.
    channels_[unit].txRequest = false;
    channels_[unit].rxRequest = false;
    return StatusVector(UnitUnderService(kChannelA), UnitUnderService(kChannelB));
}

int DARTObject::StatusVector(bool aServed, bool bServed) const {
    if (!(aServed || bServed) || !(channels_[kChannelB].regs[kWR1] & kStatusAffectsVector)) {
        return vector_;
    }
    const int channel = aServed ? kChannelA : kChannelB;
    const int rr0 = channels_[channel].regs[kRR0];
    int status = 0;  // transmit: also when the channel shows no condition at all
    // The tests set a priority of receive, then transmit, then external status: an empty
    // transmitter hides the external bits and leaves status 0.
    if (rr0 & kRxAvailable) {
        status = kStatusReceive;
    } else if (!(rr0 & kTxEmpty) && (rr0 & kExternalStatus)) {
        status = kStatusExternal;
    }
    if (channel == kChannelA) status |= kStatusCodeA;
    // The low four bits of the programmed vector are replaced: with vector 0x46, a character
    // received on channel A gives 0x40 | 0x04 | 0x08 = 0x4C.
    return (vector_ & 0xF0) | status;
}

}  // namespace corvalis
