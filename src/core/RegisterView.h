#pragma once

namespace corvalis {

// Every register and latch of the processor, in the order the register file
// holds them, plus the two P/V letters under bit 2 of F and F'.
enum class Reg {
    A, F, B, C, D, E, H, L,
    At, Ft, Bt, Ct, Dt, Et, Ht, Lt,
    IX, IY, SP, PC,
    I, R,
    IFF1, IFF2, IMFa, IMFb,
    FPVLetter, FtPVLetter,
};

// The status lamps of the front panel. HALT is the only record of the halt
// state; BUSACK is the bus acknowledge line itself.
enum class Lamp { Halt, M1, INT, NMI, Busack };

// What the Registers window implements to follow the processor. A setter
// calls RegisterChanged with the register it wrote, every time, whether the
// value changed or not; the view reads the register file and formats the
// labels with the text forms of TextForms.h. A setter of a pair half also
// implies the pair's views (and, for B..L, IX, IY, SP, the memory word).
class RegisterView {
public:
    virtual ~RegisterView() = default;
    virtual void RegisterChanged(Reg reg) = 0;
    virtual void LampChanged(Lamp lamp) = 0;
    // The IN Port frame: port number and byte after ReadINPort or SetINPortValue.
    virtual void InPortChanged() = 0;
    // The OUT Port frame: after SelectOUTPort (number and byte) or WriteOUTPort (byte).
    virtual void OutPortChanged() = 0;
};

}  // namespace corvalis
