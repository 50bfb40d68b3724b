#pragma once

#include <array>
#include <memory>

#include "devices/ChainDevice.h"
#include "devices/DARTView.h"
#include "devices/PortPeripheral.h"

namespace corvalis {

// A Z80 DART (dual asynchronous receiver/transmitter, Z80 family manual):
// two serial channels on four consecutive ports.
//
//            +-----------+
//   D7..D0 <>|           |<- RxDA  (input peripheral's strobe, channel A)
//     B/A  ->|   Z80     |-> TxDA  (output peripheral, channel A)
//     C/D  ->|   DART    |<- RxDB
//     /CE  ->|           |-> TxDB
//     IEI  ->|           |-> IEO
//    /INT  <-|           |
//            +-----------+
//
// Port bit 0 is B/A (channel), bit 1 is C/D (control or data):
//   base + 0 data A, + 1 data B, + 2 control A, + 3 control B.
//
// Emulated: the register pointer, RR0, RR1, WR0..WR5 of both channels (most
// of WR1, WR3..WR5 are stored and shown only), the WR0 commands, transmission
// to an output peripheral after its ready delay, reception from an input
// peripheral's strobe, the receive and transmit interrupts with the status
// vector, and the "RETI" command written to channel A. Not emulated: bit
// timing, the modem lines (DCD, RI, CTS and Break are only set by a click),
// external/status interrupts, the wait/ready lines, parity and framing.
//
// Each channel keeps one transmit byte and one received character, so that
// neither direction replaces the other's byte. Simpler than the chip: there
// is no receive FIFO (a second character before a read replaces the first,
// with no overrun flagged), and a written byte waits for its output
// peripheral's ready delay, or for as long as no output peripheral is chosen.
class DARTObject : public ChainDevice {
public:
    static constexpr int kChannels = 2;  // A = 0, B = 1
    static constexpr int kChannelA = 0;
    static constexpr int kChannelB = 1;

    // Register indexes of a channel's register file, in the order the window
    // shows them (WR2 is the device's interrupt vector, held once).
    static constexpr int kRR0 = 0;
    static constexpr int kRR1 = 1;
    static constexpr int kWR0 = 2;
    static constexpr int kWR1 = 3;
    static constexpr int kWR3 = 4;
    static constexpr int kWR4 = 5;
    static constexpr int kWR5 = 6;
    static constexpr int kRegisters = 7;

    // RR0, buffer and external status:
    //
    //   |  7  | 6 |  5  |  4 |  3  |    2     |    1    |    0    |
    //   |Break| - | CTS | RI | DCD | Tx empty | INT pnd | Rx avail|
    //
    // Rx avail: set by a received character, cleared by the data read.
    // Tx empty: set after a channel reset and whenever no byte waits to be
    // sent; cleared by a data write until the byte is delivered.
    // INT pending, DCD, RI, CTS, Break: only a click sets them.
    static constexpr int kRxAvailable = 0x01;
    static constexpr int kIntPendingBit = 0x02;
    static constexpr int kTxEmpty = 0x04;
    static constexpr int kExternalStatus = 0xB8;  // Break, CTS, RI, DCD

    // WR0, pointer and command:
    //
    //   | 7 | 6 |  5  |  4  |  3  |  2  |  1  |  0  |
    //   | - | - |     command     |     pointer     |
    //
    // The pointer names the register of the next control access; after that
    // access the pointer returns to 0. Commands (bits 5..3):
    static constexpr int kPointerMask = 0x07;
    static constexpr int kCommandMask = 0x38;
    static constexpr int kNullCode = 0x00;
    static constexpr int kNotUsed = 0x08;
    static constexpr int kResetExtStatus = 0x10;  // RR0 keeps bits 0 and 2
    static constexpr int kChannelReset = 0x18;
    static constexpr int kIntOnNextRx = 0x20;  // re-arms "Rx INT on 1st"
    static constexpr int kResetTxInt = 0x28;   // RR0's INT pending, the Tx request
    static constexpr int kErrorReset = 0x30;
    static constexpr int kReti = 0x38;  // channel A: end of interrupt service

    // WR1, interrupt control:
    //
    //   |  7   |  6   |   5    |  4  |  3  |    2     |   1    |   0    |
    //   |W/RDY |W/RDY | W/RDY  | Rx INT mode | status-> | Tx INT | EXT INT|
    //   |enable| func | on R/T |  00 off     |  vector  | enable | enable |
    //   |      |      |        |  01 1st     | (ch. B)  |        |        |
    //   |      |      |        |  1x all     |          |        |        |
    //
    // Bits 7..5 and 0 are stored and shown only.
    static constexpr int kTxIntEnable = 0x02;
    static constexpr int kStatusAffectsVector = 0x04;
    static constexpr int kRxIntMask = 0x18;
    static constexpr int kRxIntFirst = 0x08;

    // WR3 bit 0 is Rx enable: a channel with it clear ignores what it is sent.
    // The rest of WR3 and all of WR4 and WR5 are stored and shown only;
    // transmission does not wait for WR5's Tx enable.
    static constexpr int kRxEnable = 0x01;

    // The interrupt vector (WR2, written and read through channel B) and what
    // the acknowledge returns when channel B's WR1 has status affects vector:
    //
    //   | 7  | 6  | 5  | 4  | 3  | 2  | 1  | 0 |
    //   | V7 | V6 | V5 | V4 | V3 | V2 | V1 | 0 |
    //                       |  status  |
    //
    //   V3 V2 V1: 000 B transmit, 001 B ext/status, 010 B receive,
    //             100 A transmit, 101 A ext/status, 110 A receive.
    static constexpr int kVectorMask = 0xFE;
    static constexpr int kStatusCodeA = 0x08;
    static constexpr int kStatusExternal = 0x02;
    static constexpr int kStatusReceive = 0x04;

    // A transmitted byte that no peripheral has taken yet.
    static constexpr int kTxIdle = -1;

    // The chip's two channels are the chain's units (A above B), with one
    // INT LED for both.
    explicit DARTObject(Machine& machine);

    // Registration, address 0, the chip's reset and the lowest free slot.
    void Load() override;

    void attachView(DARTView* view) { DeviceBase::attachView(view); }

    // --- the processor's side -------------------------------------------------
    // IN: RR0, RR1 or (channel B) the vector by the pointer, or the received
    // character, which clears Rx available.
    int ServiceIORQ_RD(int port) override;
    // OUT: a register by the pointer, or a byte for transmission.
    void ServiceIORQ_WR(int port, int value) override;
    // Counts the ready delay of a waiting byte and delivers it.
    void ClockTick(int ticks) override;
    // A character from the input peripheral of channel index (0 = A, 1 = B).
    void Strobe(int index, int value) override;

    // --- peripherals -----------------------------------------------------------
    // The output peripheral a channel delivers to; none holds its bytes back.
    void SetOutputPeripheral(int channel, std::shared_ptr<PortPeripheral> peripheral);
    // The input peripheral a channel takes characters from: it is told this
    // DART and the channel (Feedback), and strobes into Strobe(channel).
    void SetInputPeripheral(int channel, std::shared_ptr<PortPeripheral> peripheral);
    const std::shared_ptr<PortPeripheral>& InputPeripheral(int channel) const {
        return input_[channel];
    }
    const std::shared_ptr<PortPeripheral>& OutputPeripheral(int channel) const {
        return output_[channel];
    }

    // --- the chip's registers --------------------------------------------------
    // A channel's register file, by the indexes kRR0 .. kWR5.
    using ChannelRegisters = std::array<int, kRegisters>;
    // The channel's data register, kept once for each direction so that
    // neither replaces the other's byte: the byte last written for
    // transmission and the character last received.
    struct DataByte {
        int tx = 0;
        int rx = 0;
    };

    int Register(int channel, int index) const { return channels_[channel].regs[index]; }
    // Stores a register's byte and tells the view; runs no command.
    void SetRegister(int index, int channel, int value);
    int InterruptVector() const { return vector_; }
    void SetInterruptVector(int value);
    // A click on bit of register index: the byte with that bit flipped is
    // stored, and for WR0 its command runs once, as if the processor wrote it.
    void ToggleRegisterBit(int channel, int index, int bit);
    void ToggleVectorBit(int bit);

    // The byte the "Rx/Tx Value" label shows: the last one written for
    // transmission or received, on either channel; 0 after a channel reset.
    int RxTxValue() const { return rxTxValue_; }
    // The byte waiting for the output peripheral, and the ticks counted since
    // it was written (kTxIdle when none waits).
    int TxByte(int channel) const { return channels_[channel].data.tx; }
    int TxDelayCount(int channel) const { return channels_[channel].txDelayCount; }
    int RxByte(int channel) const { return channels_[channel].data.rx; }

    // All registers 0 but RR0's Tx empty; a waiting byte is dropped and the
    // first-character interrupt re-armed. The bytes, the vector, the
    // peripherals and the interrupt state stay.
    void ChannelReset(int channel);
    // The Reset button: no request and nothing under service (IEI and IEO
    // high, nothing passed on), the INT LED out, both channels reset. The
    // vector stays.
    void Reset();
    // The acknowledge's vector: the interrupt vector, with the status of the
    // channel under service (channel A when both are) in bits 3..1 when
    // channel B's WR1 asks for it. A served channel that shows none of the
    // three conditions reads as transmit: the one other cause, after a new
    // data write has cleared its Tx empty.
    int StatusVector(bool aUnderService, bool bUnderService) const;

protected:
    // The acknowledge: the status vector, the acknowledged channel now under service.
    int UnitVector(int unit) override;

private:
    // One channel's state.
    struct Channel {
        ChannelRegisters regs{};     // RR0, RR1, WR0, WR1, WR3, WR4, WR5
        DataByte data;               // the bytes sent and received
        int txDelayCount = kTxIdle;  // ticks since data.tx was written
        bool FirstRxSeen = false;    // "Rx INT on 1st" has fired
        // What the channel's request that waits for its acknowledge is for:
        // a delivered byte, a received character, or both.
        bool txRequest = false;
        bool rxRequest = false;
    };

    void writeControl(int channel, int value);
    int readControl(int channel);
    void runCommand(int channel, int command);
    void setRxTxValue(int value);
    void returnPointer(int channel);

    std::array<Channel, kChannels> channels_;
    std::array<std::shared_ptr<PortPeripheral>, kChannels> output_;
    std::array<std::shared_ptr<PortPeripheral>, kChannels> input_;
    int vector_ = 0;
    int rxTxValue_ = 0;
};

}  // namespace corvalis
