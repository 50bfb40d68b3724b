#pragma once

#include <cstdint>

#include "core/RegisterFile.h"

// The register, pair and condition fields of Z80 opcodes (Z80 CPU User Manual,
// "Instruction Set"), read and written through the register file's setters.
namespace corvalis {

// 8-bit register codes: B C D E H L (HL) A = 0..7. Code 6 names memory, which
// the executors handle themselves: reading it gives 0, writing it does nothing.
[[gnu::always_inline]] inline int Reg8(const RegisterFile& r, int code) {
    switch (code & 7) {
        case 0: return r.B();
        case 1: return r.C();
        case 2: return r.D();
        case 3: return r.E();
        case 4: return r.H();
        case 5: return r.L();
        case 7: return r.A();
        default: return 0;
    }
}

[[gnu::always_inline]] inline void SetReg8(RegisterFile& r, int code, int32_t value) {
    switch (code & 7) {
        case 0: r.SetRegB(value); break;
        case 1: r.SetRegC(value); break;
        case 2: r.SetRegD(value); break;
        case 3: r.SetRegE(value); break;
        case 4: r.SetRegH(value); break;
        case 5: r.SetRegL(value); break;
        case 7: r.SetRegA(value); break;
        default: break;
    }
}

// Pair codes of bits 5-4: BC DE HL SP = 0..3.
[[gnu::always_inline]] inline int Pair(const RegisterFile& r, int code) {
    switch (code & 3) {
        case 0: return r.BC();
        case 1: return r.DE();
        case 2: return r.HL();
        default: return r.SP();
    }
}

// 16-bit increment and decrement of a pair, carried out on its halves: the
// high half moves only when the low half wraps. SP wraps in its setter.
[[gnu::always_inline]] inline void IncPair(RegisterFile& r, int code) {
    switch (code & 3) {
        case 0:
            r.SetRegC(r.C() + 1);
            if (r.C() == 0) r.SetRegB(r.B() + 1);
            break;
        case 1:
            r.SetRegE(r.E() + 1);
            if (r.E() == 0) r.SetRegD(r.D() + 1);
            break;
        case 2:
            r.SetRegL(r.L() + 1);
            if (r.L() == 0) r.SetRegH(r.H() + 1);
            break;
        default: r.SetRegSP(r.SP() + 1); break;
    }
}

[[gnu::always_inline]] inline void DecPair(RegisterFile& r, int code) {
    switch (code & 3) {
        case 0:
            r.SetRegC(r.C() - 1);
            if (r.C() == 0xFF) r.SetRegB(r.B() - 1);
            break;
        case 1:
            r.SetRegE(r.E() - 1);
            if (r.E() == 0xFF) r.SetRegD(r.D() - 1);
            break;
        case 2:
            r.SetRegL(r.L() - 1);
            if (r.L() == 0xFF) r.SetRegH(r.H() - 1);
            break;
        default: r.SetRegSP(r.SP() - 1); break;
    }
}

// Condition codes: NZ Z NC C PO PE P M = 0..7, tested on the bits of F.
// PO and PE test bit 2 whichever letter it shows.
[[gnu::always_inline]] inline bool Condition(const RegisterFile& r, int cc) {
    static constexpr int kBit[4] = {flag::Z, flag::C, flag::PV, flag::S};
    const bool set = r.F() & kBit[(cc >> 1) & 3];
    return (cc & 1) ? set : !set;
}

}  // namespace corvalis
