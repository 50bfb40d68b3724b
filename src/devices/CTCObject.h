#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "devices/CTCControlWord.h"
#include "devices/CTCView.h"
#include "devices/ChainDevice.h"

namespace corvalis {

// The four channels of a Z80 CTC (counter/timer circuit) and its vector.
//
//              +-----------+
//    D0..D7 <->|           |<--- CLK/TRG0..3   the Clk/Trg buttons and the
//   CS0,CS1 -->|    Z80    |                   cascade links from ZC/TO0..2
//      IORQ -->|    CTC    |---> ZC/TO0..2     the ZC/T0 LEDs, into the links
//        RD -->|           |---> INT           through the daisy chain
//       IEI -->|           |---> IEO
//              +-----------+
//
// The port's bits 1 and 0 (CS1, CS0) select the channel. A channel counts
// down either the clock step's ticks through a prescaler of 16 or 256 (timer
// mode) or Clk/Trg pulses (counter mode); at each zero count it lights its
// ZC/T0 LED, pulses the next channel when the cascade link between them is
// set, and asks for an interrupt when its control word enables one.
//
// As on the chip: a time constant of 0 counts 256; counter mode loads the
// time constant when the channel starts and again at each zero count, so a
// zero count comes every N pulses; the trigger bit (D3) concerns timer mode
// only; storing a control word is not a Clk/Trg pulse.
//
// Not emulated: the active edge (D4) selects nothing, as a pulse here has no
// edges; the ZC/TO output is a lamp, not a pulse of one clock; channel 3's
// zero count leads nowhere (the chip has no ZC/TO3 pin). A timer's counter
// holds 0 for one tick after its zero count and reloads on the next, and its
// prescaler keeps the ticks left over across stops, starts and new time
// constants.
//
// The registration, address decoder, priority slot and daisy chain are
// ChainDevice's; the channels are the chain's units, channel 0 the highest.
class CTCObject : public ChainDevice {
public:
    enum class ChannelState {
        Reset,    // waits for a time constant
        Running,  // counts ticks (timer) or pulses (counter)
        Pulse,    // a timer that waits for its starting Clk/Trg pulse
    };

    // The hex box's keys besides the address: the vector, and a channel's
    // time constant or down counter with the channel's digit after them.
    static constexpr std::string_view kVectorEntry = "intvect";
    static constexpr std::string_view kTimeConstantEntry = "tcw";
    static constexpr std::string_view kDownCounterEntry = "dcv";

    explicit CTCObject(Machine& machine) : ChainDevice(machine, ctc::kChannels, false) {}

    // Registration, address 0, the chip's reset and the lowest free slot.
    void Load() override;
    void attachView(CTCView* view) { DeviceBase::attachView(view); }

    // --- the processor's side -------------------------------------------------
    // The down counter of the port's channel; reading changes nothing.
    int ServiceIORQ_RD(int port) override { return channels_[port & 3].downCounter; }
    // A byte to the port's channel: its time constant when the channel waits
    // for one, else the vector (D0 = 0) or a control word (D0 = 1).
    void ServiceIORQ_WR(int port, int value) override;
    // Advances the running timer-mode channels by ticks.
    void ClockTick(int ticks) override;
    // The acknowledge's vector for a channel: bits 2 and 1 carry its number.
    int ChannelVector(int channel) const { return interruptVector_ + 2 * channel; }

    // --- the chip's registers ---------------------------------------------------
    // Stores a control word (bit 0 cleared); bit 1 resets the channel.
    void SetControlWord(int channel, int word);
    // Stores a time constant; loads nothing and changes no state.
    void SetTimeConstant(int channel, int value);
    // A typed time constant: taken as the processor's write while the channel
    // waits for one, else stored alone. Kept to 8 bits, as the register is.
    void EnterTimeConstant(int channel, int value);
    // Stores value AND FFH in the down counter; 0 is a zero count. The value
    // -1 clears the counter without one.
    void SetDownCounter(int channel, int value);
    // The link from channel to channel + 1 (channels 0..2).
    void SetCascadeLink(int channel, bool linked);
    void SetInterruptVector(int value);
    // One pulse on the channel's Clk/Trg input.
    void PulseClkTrg(int channel);
    // The Reset button: vector 0, the chain idle with IEI and IEO high (passing
    // nothing on), every channel reset and its request and service cleared.
    // The cascade links and prescalers stay.
    void Reset();

    int ControlWord(int channel) const { return channels_[channel].controlWord; }
    int TimeConstant(int channel) const { return channels_[channel].timeConstant; }
    int DownCounter(int channel) const { return channels_[channel].downCounter; }
    ChannelState State(int channel) const { return channels_[channel].state; }
    bool ZeroCountLed(int channel) const { return channels_[channel].zeroCountLed; }
    bool CascadeLink(int channel) const { return channels_[channel].cascadeLink; }
    int32_t PrescalerCount(int channel) const { return channels_[channel].prescalerCount; }
    int InterruptVector() const { return interruptVector_; }

protected:
    int UnitVector(int unit) override { return ChannelVector(unit); }
    void EntryEntered(std::string_view key, uint32_t value) override;

private:
    struct Channel {
        uint8_t controlWord = 0;   // never has bit 0
        uint8_t timeConstant = 0;  // 0 counts 256
        uint8_t downCounter = 0;
        ChannelState state = ChannelState::Reset;
        int32_t prescalerCount = 0;  // ticks not yet turned into a decrement
        bool reloadDue = true;       // the next timer tick loads the time constant
        bool zeroCountLed = false;   // from a zero count to the next store
        bool cascadeLink = false;    // channel n pulses n + 1 at its zero count
    };

    bool counterMode(int n) const { return channels_[n].controlWord & ctc::kCounterMode; }
    void start(int n);
    void countDown(int n);
    // Stores the time constant in the down counter; the ZC/T0 LED stays.
    void reload(int n);

    std::array<Channel, ctc::kChannels> channels_{};
    uint8_t interruptVector_ = 0;
};

}  // namespace corvalis
