#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "devices/ChainDevice.h"
#include "devices/PIOView.h"
#include "devices/PortPeripheral.h"

namespace corvalis {

// A Z80 PIO: two 8-bit ports, A (unit 0) and B (unit 1), each with a mode,
// an I/O control word, an interrupt vector, an interrupt control word and a
// mask, after the Z80 family's PIO manual.
//
//                 +---------+
//     D7..D0  <-> |         | <-> PA7..PA0   port A data
//     B/A     --> |   PIO   | --> ARDY       port A ready
//     C/D     --> |         | <-- ASTB       port A strobe
//     IORQ/RD --> |         | <-> PB7..PB0   port B data
//     IEI     --> |         | --> BRDY
//     IEO     <-- |         | <-- BSTB
//     INT     <-- |         |
//                 +---------+
//
// Ports, from BaseAddress: bit 0 picks the port (B/A), bit 1 control or data
// (C/D): +0 A data, +1 B data, +2 A control, +3 B control.
//
// Control words, by their low bits (after the Z80 PIO manual):
//
//     interrupt vector     | V7 | V6 | V5 | V4 | V3 | V2 | V1 |  0 |
//     mode                 | M1 | M0 |  x |  x |  1 |  1 |  1 |  1 |
//     interrupt control    | EI | AO | HL | MF |  0 |  1 |  1 |  1 |
//     interrupt enable     | EI |  x |  x |  x |  0 |  0 |  1 |  1 |
//
//     M1 M0: 00 Output, 01 Input, 10 Bidirectional, 11 Bit Control; Bit
//            Control takes the next control byte as the I/O control word
//            (a 1 bit makes that line an input).
//     EI interrupts enabled; AO AND (1) or OR (0) of the monitored lines;
//     HL active high (1) or low (0); MF the next control byte is the mask
//     (a 1 bit keeps that line out of the Bit Control interrupt logic).
//
// What is emulated: the four modes with the Ready/Strobe handshake, the
// output handshake delayed by the peripheral's ready delay in clock ticks,
// the Bit Control interrupt logic, and the daisy chain (ChainDevice). Not
// emulated: the bus timing of the strobes, and Ready rising again after the
// processor reads an input byte.
//
// Departures from the bare chip, for the board's peripherals: a strobe on a
// port in Output mode also loads its data register.
class PIOObject : public ChainDevice {
public:
    static constexpr int kPorts = 2;
    static constexpr int kPortA = 0;
    static constexpr int kPortB = 1;

    // Mode register values (bits 7-6).
    static constexpr int kOutput = 0x00;
    static constexpr int kInput = 0x40;
    static constexpr int kBidirectional = 0x80;
    static constexpr int kBitControl = 0xC0;
    static constexpr int kModeBits = 0xC0;

    // Interrupt control register bits.
    static constexpr int kInterruptEnable = 0x80;
    static constexpr int kAndFunction = 0x40;
    static constexpr int kActiveHigh = 0x20;
    static constexpr int kMaskFollows = 0x10;
    static constexpr int kInterruptControlBits = 0xF0;
    // The vector's bit 0 is always 0.
    static constexpr int kVectorBits = 0xFE;

    // A count past this restarts at 0, so ready delays beyond it never pass.
    static constexpr int kReadyCountLimit = 30000;

    // Hex entry keys of the two vectors.
    static constexpr std::string_view kVectorEntry[kPorts] = {"intvecta", "intvectb"};

    enum class ControlWord { Vector, Mode, InterruptControl, InterruptEnable, Ignored };
    // What a control byte is when no I/O control word or mask is expected.
    static constexpr ControlWord Classify(int v) {
        if ((v & 0x01) == 0) return ControlWord::Vector;
        switch (v & 0x0F) {
            case 0x0F: return ControlWord::Mode;
            case 0x07: return ControlWord::InterruptControl;
            case 0x03: return ControlWord::InterruptEnable;
            default: return ControlWord::Ignored;
        }
    }

    // One port's register file and handshake.
    struct Port {
        int mode = kOutput;
        int ioControl = 0;         // 1 = input line (Bit Control)
        int vector = 0;            // bit 0 always 0
        int interruptControl = 0;  // bits 7-4
        int mask = 0;              // 1 = line kept out of the interrupt logic
        bool ioControlFollows = false;
        bool maskFollows = false;

        int data = 0;                // the one data register, out and in
        bool ready = false;          // the Ready line
        bool outputWaiting = false;  // an OUT loaded data and it is not delivered yet
        bool newData = false;        // loaded since the last tick: the count restarts
        bool strobePulse = false;    // the Strobe LED, out at the next tick
        int readyCount = 0;          // ticks since the output register was loaded
        std::shared_ptr<PortPeripheral> peripheral;
    };

    explicit PIOObject(Machine& machine) : ChainDevice(machine, kPorts, false) {}

    void attachView(PIOView* view) { DeviceBase::attachView(view); }

    // Registration, address 0 and the lowest free slot; then Reset.
    void Load() override;

    // --- the bus -------------------------------------------------------------
    int ServiceIORQ_RD(int port) override;
    void ServiceIORQ_WR(int port, int value) override;
    void ClockTick(int ticks) override;
    // An input peripheral's byte for port index.
    void Strobe(int index, int value) override;
    // Loads port index's output register and starts the handshake.
    void SetReady(int index, int value);
    int Ready(int index) const { return ports_[index & 1].data; }

    // --- registers -----------------------------------------------------------
    const Port& port(int p) const { return ports_[p & 1]; }
    // Each masks the word to the register's bits, stores it and shows it.
    void SetPortMode(int p, int w);
    void SetIOControl(int p, int w);
    void SetInterruptVector(int p, int w);
    void SetInterruptControl(int p, int w);
    void SetMaskControl(int p, int w);
    void SetInterruptEnable(int p, int w);

    // Editing by hand: a click on a register's LED for bit toggles it and goes
    // through that register's setter; a click on the mode label steps the mode.
    void ToggleBit(PIORegister reg, int p, int bit);
    void StepMode(int p);

    // The Reset button, also the last step of the load.
    void Reset();

    // --- peripherals ---------------------------------------------------------
    // The peripheral now on port p (null for none): the old one is dropped; an
    // input kind is then told this device and p through Feedback.
    void ConnectPeripheral(int p, std::shared_ptr<PortPeripheral> peripheral);
    const std::shared_ptr<PortPeripheral>& peripheral(int p) const {
        return ports_[p & 1].peripheral;
    }

protected:
    int UnitVector(int unit) override { return ports_[unit & 1].vector; }
    void EntryEntered(std::string_view key, uint32_t value) override;

private:
    void writeControl(int p, int v);
    void writeData(int p, int v);
    void handshakeStrobe(int p, int value);
    void bitControlStrobe(int p, int value);
    void tickPort(int p, int ticks);
    void setData(int p, int value);
    void setHandshake(int p, bool ready, bool strobePulse);
    bool bidirectionalA() const;
    void changed(int p, PIORegister reg) const;

    std::array<Port, kPorts> ports_{};
};

}  // namespace corvalis
