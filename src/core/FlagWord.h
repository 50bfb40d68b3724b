#pragma once

namespace corvalis {

// The Z80's flag register F (Z80 CPU User Manual, "Flags"):
//
//   |  7 |  6 |  5 |  4 |  3 |  2  |  1 |  0 |
//   |  S |  Z |  - |  H |  - | P/V |  N |  C |
//
// Bits 5 and 3 are stored and shown like the others, but no flag routine ever
// sets them: a real Z80 copies them from most results, this processor only
// lets them in when F is written whole (POP AF, EX AF,AF', IN F,(C), editing).
// Clearing H also clears bit 5; clearing P/V, N or C also clears 5 and 3.
namespace flag {
constexpr int S = 0x80;
constexpr int Z = 0x40;
constexpr int H = 0x10;
constexpr int PV = 0x04;
constexpr int N = 0x02;
constexpr int C = 0x01;

constexpr int kClearS = 0x7F;
constexpr int kClearZ = 0xBF;
constexpr int kClearH = 0xCF;   // bit 5 goes with H
constexpr int kClearPV = 0xD3;  // bits 5 and 3 go with P/V
constexpr int kClearN = 0xD5;   // bits 5 and 3 go with N
constexpr int kClearC = 0xD6;   // bits 5 and 3 go with C
}  // namespace flag

constexpr bool EvenParity(int byte) {
    return (__builtin_popcount(byte & 0xFF) & 1) == 0;
}

// The F that a run of flag routines leaves, worked out before it is written,
// so that an operation writes F (and the P/V letter) once. Each member stands
// for the register file's routine of the same flag: setting a flag ORs its
// bit in, clearing it ANDs with its clear mask above. Sets never touch bits 5
// and 3 and no clear mask takes another flag's bit, so the order of the calls
// does not matter and the word is (F AND every clear mask used) OR every bit set.
class FlagWord {
public:
    constexpr explicit FlagWord(int f) : f_(f & 0xFF) {}

    constexpr FlagWord& Sign(bool on) { return put(flag::S, flag::kClearS, on); }
    constexpr FlagWord& Zero(bool on) { return put(flag::Z, flag::kClearZ, on); }
    constexpr FlagWord& HalfCarry(bool on) { return put(flag::H, flag::kClearH, on); }
    constexpr FlagWord& Subtract(bool on) { return put(flag::N, flag::kClearN, on); }
    constexpr FlagWord& Carry(bool on) { return put(flag::C, flag::kClearC, on); }
    // P/V as overflow: the letter under bit 2 reads "V".
    constexpr FlagWord& Overflow(bool on) {
        letter_ = 'V';
        return put(flag::PV, flag::kClearPV, on);
    }
    // P/V as the parity of value AND FFH (even sets it): the letter reads "P".
    constexpr FlagWord& Parity(int value) {
        letter_ = 'P';
        return put(flag::PV, flag::kClearPV, EvenParity(value));
    }

    constexpr int value() const { return (f_ & keep_) | set_; }
    // 'P' or 'V' when P/V was written, 0 when it keeps its letter.
    constexpr char letter() const { return letter_; }

private:
    // Branch-free: -on is all ones for a set flag, so it keeps every bit and
    // adds its own; a cleared flag adds nothing and applies its mask.
    constexpr FlagWord& put(int bit, int clearMask, bool on) {
        const int all = -static_cast<int>(on);
        keep_ &= clearMask | all;
        set_ |= bit & all;
        return *this;
    }

    int f_;
    int keep_ = 0xFF;
    int set_ = 0;
    char letter_ = 0;
};

}  // namespace corvalis
