#include "devices/PIOObject.h"

namespace corvalis {

void PIOObject::Load() {
    ChainDevice::Load();
    for (int p = 0; p < kPorts; ++p) ConnectPeripheral(p, nullptr);
    Reset();
}

// --- the bus -----------------------------------------------------------------

int PIOObject::ServiceIORQ_RD(int port) {
    if (port & 0x02) return 0;
    const int p = port & 0x01;
    const Port& P = ports_[p];
    switch (P.mode) {
        case kBidirectional: return p == kPortA && bidirectionalA() ? ports_[kPortB].data : 0;
        default: return P.data;  // Output mode reads the output register back
    }
}

void PIOObject::ServiceIORQ_WR(int port, int value) {
    value &= 0xFF;
    if (port & 0x02) {
        writeControl(port & 0x01, value);
    } else {
        writeData(port & 0x01, value);
    }
}

// Port A works in Bidirectional mode while port B is in Bit Control mode,
// whose lines it then borrows for its strobed input.
bool PIOObject::bidirectionalA() const {
    return ports_[kPortB].mode == kBitControl;
}

void PIOObject::writeControl(int p, int v) {
    Port& P = ports_[p];
    if (P.ioControlFollows) {
        SetIOControl(p, v);
        P.ioControlFollows = false;
        return;
    }
    if (P.maskFollows) {
        SetMaskControl(p, v);
        P.maskFollows = false;
        SetInterruptControl(p, P.interruptControl & ~kMaskFollows);
        return;
    }
    switch (Classify(v)) {
        case ControlWord::Vector: SetInterruptVector(p, v); break;
        case ControlWord::Mode: SetPortMode(p, v); break;
        case ControlWord::InterruptControl: SetInterruptControl(p, v); break;
        case ControlWord::InterruptEnable: SetInterruptEnable(p, v); break;
        case ControlWord::Ignored: break;
    }
}

void PIOObject::writeData(int p, int v) {
    Port& P = ports_[p];
    switch (P.mode) {
        case kOutput: SetReady(p, v); break;
        case kBidirectional:
            if (p == kPortA && bidirectionalA()) SetReady(kPortA, v);
            break;
        case kBitControl: {
            // The output lines take the byte, the input lines keep what the
            // peripheral last strobed; only the output lines reach it, at once.
            setData(p, (P.data & P.ioControl) | (v & ~P.ioControl));
            if (auto peripheral = P.peripheral) peripheral->PortValue(P.data & ~P.ioControl & 0xFF);
            break;
        }
        default: break;  // Input mode takes no byte
    }
}

void PIOObject::SetReady(int index, int value) {
    const int p = index & 1;
    Port& P = ports_[p];
    setData(p, value);
    P.ready = true;
    P.newData = true;
    P.outputWaiting = true;
    changed(p, PIORegister::Handshake);
}

void PIOObject::ClockTick(int ticks) {
    for (int p = 0; p < kPorts; ++p) tickPort(p, ticks);
}

// The first tick after a load only restarts the count, so with ticks of 2
// the k-th tick finds 2(k - 1) and the byte goes out at the first k where
// that exceeds the peripheral's delay: the 32nd tick for 60, the 2nd for 0.
void PIOObject::tickPort(int p, int ticks) {
    Port& P = ports_[p];
    P.readyCount += ticks;
    if (P.strobePulse) {
        P.strobePulse = false;
        changed(p, PIORegister::Handshake);
    }
    if (!P.newData && P.ready && P.outputWaiting && P.peripheral) {
        const auto peripheral = P.peripheral;
        if (P.readyCount > peripheral->ReadyDelayValue()) {
            peripheral->PortValue(P.data);
            P.ready = false;
            P.outputWaiting = false;
            P.strobePulse = true;
            changed(p, PIORegister::Handshake);
            if (P.interruptControl & kInterruptEnable) RequestINT(p);
        }
    }
    if (P.newData) {
        P.readyCount = 0;
        P.newData = false;
    }
    if (P.readyCount > kReadyCountLimit) P.readyCount = 0;
}

void PIOObject::Strobe(int index, int value) {
    const int p = index & 1;
    value &= 0xFF;
    // Port B carries port A's strobed input while A is Bidirectional.
    if (ports_[p].mode != kBitControl || (p == kPortB && ports_[kPortA].mode == kBidirectional)) {
        handshakeStrobe(p, value);
    } else {
        bitControlStrobe(p, value);
    }
}

void PIOObject::handshakeStrobe(int p, int value) {
    Port& P = ports_[p];
    setData(p, value);
    P.ready = false;
    P.outputWaiting = false;
    P.strobePulse = true;
    changed(p, PIORegister::Handshake);
    if (P.interruptControl & kInterruptEnable) RequestINT(p);
}

// Only the input lines take the strobed levels. An interrupt needs a change
// on a monitored line (an unmasked input) and then the function to hold:
// OR, a changed monitored line at its active level; AND, every monitored
// line at its active level.
void PIOObject::bitControlStrobe(int p, int value) {
    Port& P = ports_[p];
    const int monitored = P.ioControl & ~P.mask & 0xFF;
    const int next = (P.data & ~P.ioControl) | (value & P.ioControl);
    const int changedLines = (next ^ P.data) & monitored;
    const int active = (P.interruptControl & kActiveHigh ? next : ~next) & 0xFF;
    bool interrupt = false;
    if ((P.interruptControl & kInterruptEnable) && changedLines) {
        interrupt = (P.interruptControl & kAndFunction) ? (active & monitored) == monitored
                                                        : (active & changedLines) != 0;
    }
    setData(p, next);
    if (interrupt) RequestINT(p);
}

// --- registers ---------------------------------------------------------------

void PIOObject::SetPortMode(int p, int w) {
    w &= kModeBits;
    Port& P = ports_[p];
    P.ioControlFollows = false;
    switch (w) {
        case kInput: setHandshake(p, true, false); break;
        case kBitControl:
            P.ioControlFollows = true;
            setHandshake(p, p == kPortB && ports_[kPortA].mode == kBidirectional, false);
            break;
        default: setHandshake(p, false, false); break;
    }
    // Port B in Bit Control carries A's handshake while A is Bidirectional.
    if (p == kPortA && ports_[kPortB].mode == kBitControl) {
        setHandshake(kPortB, w == kBidirectional, false);
    }
    P.mode = w;
    changed(p, PIORegister::Mode);
}

void PIOObject::SetIOControl(int p, int w) {
    ports_[p].ioControl = w & 0xFF;
    changed(p, PIORegister::IOControl);
}

void PIOObject::SetInterruptVector(int p, int w) {
    ports_[p].vector = w & kVectorBits;
    changed(p, PIORegister::InterruptVector);
}

void PIOObject::SetInterruptControl(int p, int w) {
    Port& P = ports_[p];
    P.interruptControl = w & kInterruptControlBits;
    P.maskFollows = (P.interruptControl & kMaskFollows) != 0;
    changed(p, PIORegister::InterruptControl);
}

void PIOObject::SetMaskControl(int p, int w) {
    ports_[p].mask = w & 0xFF;
    changed(p, PIORegister::Mask);
}

void PIOObject::SetInterruptEnable(int p, int w) {
    Port& P = ports_[p];
    P.interruptControl = (P.interruptControl & ~kInterruptEnable) | (w & kInterruptEnable);
    changed(p, PIORegister::InterruptControl);
}

void PIOObject::ToggleBit(PIORegister reg, int p, int bit) {
    p &= 1;
    const int flip = 1 << (bit & 7);
    const Port& P = ports_[p];
    switch (reg) {
        case PIORegister::Mode: SetPortMode(p, P.mode ^ flip); break;
        case PIORegister::IOControl: SetIOControl(p, P.ioControl ^ flip); break;
        case PIORegister::InterruptVector: SetInterruptVector(p, P.vector ^ flip); break;
        case PIORegister::InterruptControl:
            SetInterruptControl(p, P.interruptControl ^ flip);
            break;
        case PIORegister::Mask: SetMaskControl(p, P.mask ^ flip); break;
        default: break;
    }
}

// Output -> Input -> Bidirectional -> Bit Control -> Output; port B skips
// Bidirectional.
void PIOObject::StepMode(int p) {
    p &= 1;
    const int mode = ports_[p].mode;
    SetPortMode(p, p == kPortB && mode == kInput ? kBitControl : mode + 0x40);
}

void PIOObject::Reset() {
    for (int p = 0; p < kPorts; ++p) {
        SetPortMode(p, 0);
        SetIOControl(p, 0);
        SetInterruptVector(p, 0);
        SetInterruptControl(p, 0);
        SetMaskControl(p, 0);
        SetInterruptEnable(p, 0);
        setData(p, 0);
        ports_[p].ioControlFollows = false;
        ports_[p].maskFollows = false;
    }
    ResetChain();
}

void PIOObject::EntryEntered(std::string_view key, uint32_t value) {
    for (int p = 0; p < kPorts; ++p) {
        if (key == kVectorEntry[p]) {
            SetInterruptVector(p, static_cast<int>(value & 0xFF));
            return;
        }
    }
    ChainDevice::EntryEntered(key, value);
}

// --- peripherals -------------------------------------------------------------

void PIOObject::ConnectPeripheral(int p, std::shared_ptr<PortPeripheral> peripheral) {
    p &= 1;
    ports_[p].peripheral = std::move(peripheral);
    if (const auto& connected = ports_[p].peripheral) {
        connected->Feedback(DeviceLink(weak_from_this(), p));
    }
}

// --- helpers -----------------------------------------------------------------

void PIOObject::setData(int p, int value) {
    ports_[p].data = value & 0xFF;
    changed(p, PIORegister::Data);
}

// Ready as the mode sets it: a byte that an OUT left waiting is not delivered.
void PIOObject::setHandshake(int p, bool ready, bool strobePulse) {
    Port& P = ports_[p];
    P.ready = ready;
    P.strobePulse = strobePulse;
    P.outputWaiting = false;
    changed(p, PIORegister::Handshake);
}

void PIOObject::changed(int p, PIORegister reg) const {
    if (auto* view = viewAs<PIOView>()) view->PIORegisterChanged(p, reg);
}

}  // namespace corvalis
