#pragma once

#include <cstdint>

#include "core/RegisterFile.h"

// The arithmetic and logic shared by the executors of every prefix group.
// Each operation computes its result and changes F only through the register
// file's flag routines, one call per flag it changes; the flags a routine does
// not name keep their values. The routines never set F bits 5 and 3, and
// clearing H, P/V, N or C clears them as RegisterFile.h draws, so the final F
// does not depend on the order of the calls.
//
// Operands are plain values 0..255 (or 0..65535), so the IX and IY executors
// pass IXU, IXL or the byte at (IX+d) exactly as the unprefixed executor passes
// a register or the byte at (HL). Results go through the setters, which mask.
// Differences are formed with masks and shifts, never with / or % on a
// negative intermediate.
namespace corvalis::alu {

// --- 8-bit arithmetic on A (Z80 CPU User Manual, "8-Bit Arithmetic Group") --

// A := minuend - s - borrow, with the flags of SUB and SBC. NEG is 0 - A.
inline void SubtractInto(RegisterFile& r, int minuend, int s, int borrow) {
    r.SetRegA(minuend - s - borrow);
    const int v = SignedByte(minuend) - SignedByte(s) - borrow;
    r.SetSignFlag(r.A() & 0x80);
    r.SetZeroFlag(r.A() == 0);
    r.SetHalfCarryFlag((minuend & 0x0F) - (s & 0x0F) - borrow < 0);
    r.SetOverflowFlag(v < -128 || v > 127);
    r.SetCarryFlag(minuend < s + borrow);
    r.SetSubtractFlag(true);
}

// ADD A,s (carry 0) and ADC A,s (carry = C).
inline void AddWithCarry(RegisterFile& r, int s, int carry) {
    const int old = r.A();
    r.SetRegA(old + s + carry);
    const int v = SignedByte(old) + SignedByte(s) + carry;
    r.SetSignFlag(r.A() & 0x80);
    r.SetZeroFlag(r.A() == 0);
    r.SetHalfCarryFlag((old & 0x0F) + (s & 0x0F) + carry > 0x0F);
    r.SetOverflowFlag(v > 127 || v < -128);
    r.SetCarryFlag(old + s + carry > 0xFF);
    r.SetSubtractFlag(false);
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
    const int v = SignedByte(a) - SignedByte(s);
    r.SetSignFlag(t & 0x80);
    r.SetZeroFlag(t == 0);
    r.SetHalfCarryFlag((a & 0x0F) - (s & 0x0F) < 0);
    r.SetOverflowFlag(v < -128 || v > 127);
    r.SetCarryFlag(a < s);
    r.SetSubtractFlag(true);
}

// --- logic on A ---------------------------------------------------------------

// The flags of AND (halfCarry set), XOR and OR from the current A; AND A and
// OR A use this alone, without writing A.
inline void LogicFlags(RegisterFile& r, bool halfCarry) {
    r.SetSignFlag(r.A() & 0x80);
    r.SetZeroFlag(r.A() == 0);
    r.SetHalfCarryFlag(halfCarry);
    r.SetParityFlag();
    r.SetSubtractFlag(false);
    r.SetCarryFlag(false);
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
inline void IncFlags(RegisterFile& r, int n) {
    r.SetSignFlag(n & 0x80);
    r.SetZeroFlag(n == 0);
    r.SetHalfCarryFlag((n & 0x0F) == 0);
    r.SetOverflowFlag(n == 0x80);
    r.SetSubtractFlag(false);
}

// Flags of DEC from the new value n: overflow only for 80H - 1.
inline void DecFlags(RegisterFile& r, int n) {
    r.SetSignFlag(n & 0x80);
    r.SetZeroFlag(n == 0);
    r.SetHalfCarryFlag((n & 0x0F) == 0x0F);
    r.SetOverflowFlag(n == 0x7F);
    r.SetSubtractFlag(true);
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
// left; C is set by the caller, where its step falls.
inline void ShiftFlags(RegisterFile& r, int n) {
    r.SetSignFlag(n & 0x80);
    r.SetZeroFlag(n == 0);
    r.SetHalfCarryFlag(false);
    r.SetParityFlag(n);
    r.SetSubtractFlag(false);
}

// RLCA, RRCA, RLA, RRA (kind 0..3): C, H := 0, N := 0; S, Z and P/V kept.
inline void RotateA(RegisterFile& r, int kind) {
    const Shifted s = Rotate(kind, r.A(), carryIn(r));
    r.SetRegA(s.value);
    r.SetCarryFlag(s.carry);
    r.SetHalfCarryFlag(false);
    r.SetSubtractFlag(false);
}

// BIT b: Z := the tested bit is 0; H := 1; N := 0. S, P/V and C are kept.
inline void BitFlags(RegisterFile& r, int v, int bit) {
    r.SetZeroFlag((v & (1 << (bit & 7))) == 0);
    r.SetHalfCarryFlag(true);
    r.SetSubtractFlag(false);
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
    r.SetCarryFlag(sum > 0xFFFF);
    r.SetHalfCarryFlag((a & 0x0FFF) + (b & 0x0FFF) > 0x0FFF);
    r.SetSubtractFlag(false);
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
    r.SetSignFlag(r.H() & 0x80);
    r.SetZeroFlag(r.HL() == 0);
    r.SetHalfCarryFlag((hl & 0x0FFF) + (rr & 0x0FFF) + c > 0x0FFF);
    r.SetOverflowFlag(v < -32768 || v > 32767);
    r.SetCarryFlag(sum > 0xFFFF);
    r.SetSubtractFlag(false);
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
    r.SetSignFlag(r.H() & 0x80);
    r.SetZeroFlag(r.HL() == 0);
    r.SetHalfCarryFlag((hl & 0x0FFF) - (rr & 0x0FFF) - c < 0);
    r.SetOverflowFlag(v < -32768 || v > 32767);
    r.SetCarryFlag(hl < rr + c);
    r.SetSubtractFlag(true);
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
    r.SetSignFlag(r.A() & 0x80);
    r.SetZeroFlag(r.A() == 0);
    r.SetHalfCarryFlag(n ? h && low < 6 : low > 9);
    r.SetParityFlag();
    r.SetCarryFlag(carry);
}

}  // namespace corvalis::alu
