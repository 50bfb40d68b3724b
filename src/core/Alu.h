#pragma once

#include <array>
#include <cstdint>

#include "core/RegisterFile.h"

// The arithmetic and logic shared by the executors of every prefix group.
// Each operation computes its result and the F that the register file's flag
// routines would leave, one routine per flag it changes (a FlagWord, whose
// members are those routines), and writes F once through SetFlags; the flags
// an operation does not name keep their values. Where the F depends on one
// byte only (INC, DEC and the logic operations), the FlagWord's F is worked
// out for every byte at compile time (FlagRows) and looked up. The routines
// never set F bits 5 and 3, and clearing H, P/V, N or C clears them as
// FlagWord.h draws.
//
// Operands are plain values 0..255 (or 0..65535), so the IX and IY executors
// pass IXU, IXL or the byte at (IX+d) exactly as the unprefixed executor passes
// a register or the byte at (HL). Results go through the setters, which mask.
// Differences are formed with masks and shifts, never with / or % on a
// negative intermediate.
namespace corvalis::alu {

// --- 8-bit arithmetic on A (Z80 CPU User Manual, "8-Bit Arithmetic Group") --

// The carries of a byte sum or difference t of a and b, read from the bits
// where a, b and t disagree: bit 4 of a ^ b ^ t is the carry or borrow out of
// bit 3, and the two's-complement result overflows when the operands' signs
// agree (for a sum) or differ (for a difference) and t's sign differs from a's.
constexpr bool HalfCarryOf(int a, int b, int t) {
    return (a ^ b ^ t) & 0x10;
}
constexpr bool SumOverflows(int a, int b, int t) {
    return ~(a ^ b) & (a ^ t) & 0x80;
}
constexpr bool DifferenceOverflows(int a, int b, int t) {
    return (a ^ b) & (a ^ t) & 0x80;
}

// A := minuend - s - borrow, with the flags of SUB and SBC. NEG is 0 - A.
inline void SubtractInto(RegisterFile& r, int minuend, int s, int borrow) {
    const int t = minuend - s - borrow;
    r.SetRegA(t);
    r.SetFlags(FlagWord(r.F())
                   .Sign(t & 0x80)
                   .Zero((t & 0xFF) == 0)
                   .HalfCarry(HalfCarryOf(minuend, s, t))
                   .Overflow(DifferenceOverflows(minuend, s, t))
                   .Carry(t < 0)
                   .Subtract(true));
}

// ADD A,s (carry 0) and ADC A,s (carry = C).
inline void AddWithCarry(RegisterFile& r, int s, int carry) {
    const int old = r.A();
    const int t = old + s + carry;
    r.SetRegA(t);
    r.SetFlags(FlagWord(r.F())
                   .Sign(t & 0x80)
                   .Zero((t & 0xFF) == 0)
                   .HalfCarry(HalfCarryOf(old, s, t))
                   .Overflow(SumOverflows(old, s, t))
                   .Carry(t > 0xFF)
                   .Subtract(false));
}

inline int carryIn(const RegisterFile& r) {
    return r.F() & flag::C;
}

inline void Add(RegisterFile& r, int s) {
    AddWithCarry(r, s, 0);
}
inline void Adc(RegisterFile& r, int s) {
    AddWithCarry(r, s, carryIn(r));
}
inline void Sub(RegisterFile& r, int s) {
    SubtractInto(r, r.A(), s, 0);
}
inline void Sbc(RegisterFile& r, int s) {
    SubtractInto(r, r.A(), s, carryIn(r));
}
inline void Neg(RegisterFile& r) {
    SubtractInto(r, 0, r.A(), 0);
}

// CP s: the flags of SUB s, A unchanged; S is bit 7 of the 8-bit difference.
inline void Cp(RegisterFile& r, int s) {
    const int a = r.A();
    const int t = a - s;
    r.SetFlags(FlagWord(r.F())
                   .Sign(t & 0x80)
                   .Zero(t == 0)
                   .HalfCarry(HalfCarryOf(a, s, t))
                   .Overflow(DifferenceOverflows(a, s, t))
                   .Carry(t < 0)
                   .Subtract(true));
}

// --- logic on A ---------------------------------------------------------------

// The flags of AND (halfCarry set), XOR and OR from the result a.
constexpr FlagWord LogicWord(int f, int a, bool halfCarry) {
    return FlagWord(f)
        .Sign(a & 0x80)
        .Zero(a == 0)
        .HalfCarry(halfCarry)
        .Parity(a)
        .Subtract(false)
        .Carry(false);
}
inline constexpr auto kAndFlags = FlagRows([](int f, int a) { return LogicWord(f, a, true); });
inline constexpr auto kOrFlags = FlagRows([](int f, int a) { return LogicWord(f, a, false); });

// The same from the current A; AND A and OR A use this alone, without
// writing A.
inline void LogicFlags(RegisterFile& r, bool halfCarry) {
    if (halfCarry) {
        r.SetFlags(kAndFlags, r.A());
    } else {
        r.SetFlags(kOrFlags, r.A());
    }
}

inline void And(RegisterFile& r, int s) {
    r.SetRegA(r.A() & s);
    LogicFlags(r, true);
}
inline void Xor(RegisterFile& r, int s) {
    r.SetRegA(r.A() ^ s);
    LogicFlags(r, false);
}
inline void Or(RegisterFile& r, int s) {
    r.SetRegA(r.A() | s);
    LogicFlags(r, false);
}

// The eight operations of 80H-BFH by bits 5-3 of the opcode: ADD ADC SUB SBC
// AND XOR OR CP; the DD and FD forms and the immediate forms use the same field.
inline void Arithmetic(RegisterFile& r, int operation, int s) {
    switch (operation & 7) {
        case 0: Add(r, s); break;
        case 1: Adc(r, s); break;
        case 2: Sub(r, s); break;
        case 3: Sbc(r, s); break;
        case 4: And(r, s); break;
        case 5: Xor(r, s); break;
        case 6: Or(r, s); break;
        default: Cp(r, s); break;
    }
}

// --- 8-bit increment and decrement (C unchanged) -----------------------------

constexpr int Inc(int v) {
    return (v + 1) & 0xFF;
}
constexpr int Dec(int v) {
    return (v - 1) & 0xFF;
}

// Flags of INC from the new value n: overflow only for 7FH + 1.
constexpr FlagWord IncWord(int f, int n) {
    return FlagWord(f)
        .Sign(n & 0x80)
        .Zero(n == 0)
        .HalfCarry((n & 0x0F) == 0)
        .Overflow(n == 0x80)
        .Subtract(false);
}

// Flags of DEC from the new value n: overflow only for 80H - 1.
constexpr FlagWord DecWord(int f, int n) {
    return FlagWord(f)
        .Sign(n & 0x80)
        .Zero(n == 0)
        .HalfCarry((n & 0x0F) == 0x0F)
        .Overflow(n == 0x7F)
        .Subtract(true);
}

inline constexpr auto kIncFlags = FlagRows(IncWord);
inline constexpr auto kDecFlags = FlagRows(DecWord);

inline void IncFlags(RegisterFile& r, int n) {
    r.SetFlags(kIncFlags, n);
}
inline void DecFlags(RegisterFile& r, int n) {
    r.SetFlags(kDecFlags, n);
}

// --- rotates and shifts -----------------------------------------------------

// The kinds by bits 5-3 of a CB operation byte; SLIA shifts left and sets bit 0.
enum Shift { RLC, RRC, RL, RR, SLA, SRA, SLIA, SRL };

struct Shifted {
    int value;   // the new byte, 0..255
    bool carry;  // the bit shifted out, the new C
};

// One rotate or shift of byte v by kind (bits 5-3 of the operation byte);
// carry is the C flag before the instruction, the bit RL and RR shift in.
constexpr Shifted Rotate(int kind, int v, bool carry) {
    const bool out7 = v & 0x80, out0 = v & 0x01;
    switch (kind & 7) {
        case RLC: return {(v << 1 | (v >> 7)) & 0xFF, out7};
        case RRC: return {v >> 1 | (v & 1) << 7, out0};
        case RL: return {(v << 1 | (carry ? 1 : 0)) & 0xFF, out7};
        case RR: return {v >> 1 | (carry ? 0x80 : 0), out0};
        case SLA: return {(v << 1) & 0xFF, out7};
        case SRA: return {v >> 1 | (v & 0x80), out0};
        case SLIA: return {(v << 1 | 1) & 0xFF, out7};
        default: return {v >> 1, out0};
    }
}

// S, Z, parity, H := 0 and N := 0 from the byte n that a CB rotate or shift
// left; C is left alone.
constexpr FlagWord ShiftWord(int f, int n) {
    return FlagWord(f).Sign(n & 0x80).Zero(n == 0).HalfCarry(false).Parity(n).Subtract(false);
}
inline void ShiftFlags(RegisterFile& r, int n) {
    r.SetFlags(ShiftWord(r.F(), n));
}
// The same with C := the bit shifted out, the whole of a rotate's flags.
inline void ShiftFlags(RegisterFile& r, int n, bool carry) {
    r.SetFlags(ShiftWord(r.F(), n).Carry(carry));
}

// RLCA, RRCA, RLA, RRA (kind 0..3): C, H := 0, N := 0; S, Z and P/V kept.
inline void RotateA(RegisterFile& r, int kind) {
    const Shifted s = Rotate(kind, r.A(), carryIn(r));
    r.SetRegA(s.value);
    r.SetFlags(FlagWord(r.F()).Carry(s.carry).HalfCarry(false).Subtract(false));
}

// BIT b: Z := the tested bit is 0; H := 1; N := 0. S, P/V and C are kept.
inline void BitFlags(RegisterFile& r, int v, int bit) {
    r.SetFlags(FlagWord(r.F()).Zero((v & (1 << (bit & 7))) == 0).HalfCarry(true).Subtract(false));
}

constexpr int ResetBit(int v, int bit) {
    return v & ~(1 << (bit & 7)) & 0xFF;
}
constexpr int SetBit(int v, int bit) {
    return (v | 1 << (bit & 7)) & 0xFF;
}

// --- 16-bit arithmetic ------------------------------------------------------

// ADD HL,rr, ADD IX,rr, ADD IY,rr: returns the unmasked sum for the caller to
// store; C from bit 15, H from the carry out of bit 11, N := 0; S, Z, P/V kept.
inline int32_t Add16(RegisterFile& r, int32_t a, int32_t b) {
    const int32_t sum = a + b;
    r.SetFlags(FlagWord(r.F())
                   .Carry(sum > 0xFFFF)
                   .HalfCarry((a & 0x0FFF) + (b & 0x0FFF) > 0x0FFF)
                   .Subtract(false));
    return sum;
}

// ADC HL,rr: HL := HL + rr + C, every flag from the 16-bit result.
inline void AdcHL(RegisterFile& r, int32_t rr) {
    const int32_t hl = r.HL();
    const int c = carryIn(r);
    const int32_t sum = hl + rr + c;
    r.SetRegH(sum >> 8);
    r.SetRegL(sum);
    const int32_t v = SignedWord(hl) + SignedWord(rr) + c;
    r.SetFlags(FlagWord(r.F())
                   .Sign(r.H() & 0x80)
                   .Zero(r.HL() == 0)
                   .HalfCarry((hl & 0x0FFF) + (rr & 0x0FFF) + c > 0x0FFF)
                   .Overflow(v < -32768 || v > 32767)
                   .Carry(sum > 0xFFFF)
                   .Subtract(false));
}

// SBC HL,rr: HL := HL - rr - C. The difference may be negative: its high half
// is taken with a shift of the masked value, not with a truncating division.
inline void SbcHL(RegisterFile& r, int32_t rr) {
    const int32_t hl = r.HL();
    const int c = carryIn(r);
    const int32_t difference = (hl - rr - c) & 0xFFFF;
    r.SetRegH(difference >> 8);
    r.SetRegL(difference);
    const int32_t v = SignedWord(hl) - SignedWord(rr) - c;
    r.SetFlags(FlagWord(r.F())
                   .Sign(r.H() & 0x80)
                   .Zero(r.HL() == 0)
                   .HalfCarry((hl & 0x0FFF) - (rr & 0x0FFF) - c < 0)
                   .Overflow(v < -32768 || v > 32767)
                   .Carry(hl < rr + c)
                   .Subtract(true));
}

// --- decimal adjust ---------------------------------------------------------

// DAA (Z80 CPU User Manual, DAA table): the correction 06H when H is set or the
// low digit is above 9, and 60H when C is set or A is above 99H, added after an
// addition (N = 0) and subtracted after a subtraction (N = 1). C := C or A above
// 99H; H := the carry or borrow out of bit 3; S, Z and parity from the result.
inline void Daa(RegisterFile& r) {
    const int a = r.A();
    const int low = a & 0x0F;
    const bool n = r.F() & flag::N;
    const bool h = r.F() & flag::H;
    const bool c = r.F() & flag::C;
    int correction = 0;
    if (h || low > 9) correction |= 0x06;
    const bool carry = c || a > 0x99;
    if (carry) correction |= 0x60;
    r.SetRegA(n ? a - correction : a + correction);
    r.SetFlags(FlagWord(r.F())
                   .Sign(r.A() & 0x80)
                   .Zero(r.A() == 0)
                   .HalfCarry(n ? h && low < 6 : low > 9)
                   .Parity(r.A())
                   .Carry(carry));
}

}  // namespace corvalis::alu
