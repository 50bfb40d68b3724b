#include "devices/CTCObject.h"

namespace corvalis {

using namespace ctc;

void CTCObject::Load() {
    if (Loaded()) return;
    RegisterDevice();
    Reset();
    JoinChain();
}

void CTCObject::ServiceIORQ_WR(int port, int value) {
    const int n = port & 3;
    Channel& ch = channels_[n];
    if (ch.controlWord & kTimeConstantFollows) {
        SetTimeConstant(n, value);
        if (ch.state == ChannelState::Reset) {
            SetControlWord(n, ch.controlWord & ~(kReset | kTimeConstantFollows));
            // The trigger bit concerns the timer: a counter starts at once.
            if ((ch.controlWord & kTriggerWait) && !counterMode(n)) {
                ch.state = ChannelState::Pulse;
            } else {
                start(n);
            }
        } else {
            // A running channel takes the new constant at its next reload.
            SetControlWord(n, ch.controlWord & ~kTimeConstantFollows);
        }
    } else if ((value & kControl) == 0) {
        SetInterruptVector(value);
    } else {
        SetControlWord(n, value);
    }
}

void CTCObject::ClockTick(int ticks) {
    for (int n = 0; n < kChannels; ++n) {
        Channel& ch = channels_[n];
        if (ch.state != ChannelState::Running || counterMode(n)) continue;
        ch.prescalerCount += ticks;
        const int prescaler = (ch.controlWord & kPrescaler256) ? 256 : 16;
        if (ch.reloadDue) {
            // The ticks of this call stay in the prescaler.
            ch.zeroCountLed = false;
            reload(n);
        } else if (ch.prescalerCount >= prescaler) {
            // At most one decrement a tick, so a prescaler that holds more
            // than it needs (256 changed to 16) drains one step at a time.
            ch.prescalerCount -= prescaler;
            countDown(n);
        }
    }
}

void CTCObject::SetControlWord(int channel, int word) {
    Channel& ch = channels_[channel];
    word &= 0xFE;
    if (word & kReset) {
        ch.state = ChannelState::Reset;
        SetTimeConstant(channel, 0);
        SetDownCounter(channel, -1);
    }
    ch.controlWord = static_cast<uint8_t>(word);
    if (auto* view = viewAs<CTCView>()) view->ControlWordChanged(channel);
}

void CTCObject::SetTimeConstant(int channel, int value) {
    channels_[channel].timeConstant = static_cast<uint8_t>(value);
    if (auto* view = viewAs<CTCView>()) view->TimeConstantChanged(channel);
}

void CTCObject::EnterTimeConstant(int channel, int value) {
    if (channels_[channel].controlWord & kTimeConstantFollows) {
        ServiceIORQ_WR(channel, value & 0xFF);
    } else {
        SetTimeConstant(channel, value);
    }
}

void CTCObject::SetDownCounter(int channel, int value) {
    Channel& ch = channels_[channel];
    if (value == -1) {
        ch.zeroCountLed = false;
        ch.downCounter = 0;
        ch.reloadDue = true;
    } else if ((value & 0xFF) != 0) {
        ch.zeroCountLed = false;
        ch.downCounter = static_cast<uint8_t>(value);
        ch.reloadDue = false;
    } else {
        // A zero count: the cascade pulse and the request come before the store.
        ch.zeroCountLed = true;
        if (channel < kChannels - 1 && ch.cascadeLink) PulseClkTrg(channel + 1);
        if (ch.controlWord & kInterruptEnable) RequestINT(channel);
        ch.downCounter = 0;
        if (ch.state == ChannelState::Running && counterMode(channel)) {
            // A counter reloads at once; its ZC/T0 LED stays on until the next pulse.
            reload(channel);
            return;
        }
        // A timer holds 0 until its next tick reloads it.
        ch.reloadDue = true;
    }
    if (auto* view = viewAs<CTCView>()) view->DownCounterChanged(channel);
}

void CTCObject::SetCascadeLink(int channel, bool linked) {
    if (channel < 0 || channel >= kChannels - 1) return;
    channels_[channel].cascadeLink = linked;
    if (auto* view = viewAs<CTCView>()) view->CascadeLinkChanged(channel);
}

void CTCObject::SetInterruptVector(int value) {
    interruptVector_ = static_cast<uint8_t>(value & kVectorMask);
    if (auto* view = viewAs<CTCView>()) view->InterruptVectorChanged();
}

void CTCObject::PulseClkTrg(int channel) {
    Channel& ch = channels_[channel];
    if (ch.state == ChannelState::Running && counterMode(channel)) {
        countDown(channel);
    } else if (ch.state == ChannelState::Pulse) {
        // The pulse that starts a waiting timer is not counted.
        start(channel);
    }
}

void CTCObject::Reset() {
    SetInterruptVector(0);
    ResetChain();
    for (int n = 0; n < kChannels; ++n) SetControlWord(n, kReset);
}

void CTCObject::EntryEntered(std::string_view key, uint32_t value) {
    const int channel = key.size() == 4 ? key[3] - '0' : -1;
    const std::string_view kind = key.substr(0, 3);
    if (key == kVectorEntry) {
        SetInterruptVector(static_cast<int>(value & 0xFF));
    } else if (channel >= 0 && channel < kChannels && kind == kTimeConstantEntry) {
        EnterTimeConstant(channel, static_cast<int>(value & 0xFF));
    } else if (channel >= 0 && channel < kChannels && kind == kDownCounterEntry) {
        SetDownCounter(channel, static_cast<int>(value & 0xFF));
    } else {
        ChainDevice::EntryEntered(key, value);
    }
}

void CTCObject::start(int n) {
    channels_[n].state = ChannelState::Running;
    // A timer loads its constant at its first tick, a counter at once.
    if (counterMode(n)) reload(n);
}

void CTCObject::countDown(int n) {
    const Channel& ch = channels_[n];
    // A counter switched from timer mode while its reload was due counts
    // from the time constant, which the chip would hold by then.
    const int from = ch.reloadDue ? ch.timeConstant : ch.downCounter;
    SetDownCounter(n, (from - 1) & 0xFF);
}

void CTCObject::reload(int n) {
    Channel& ch = channels_[n];
    ch.downCounter = ch.timeConstant;
    ch.reloadDue = false;
    if (auto* view = viewAs<CTCView>()) view->DownCounterChanged(n);
}

}  // namespace corvalis
