#pragma once

#include <array>
#include <cstdint>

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
// for the register file's routine of the same flag, and an operation calls
// each at most once. A written flag's bit is what the routine sets it to;
// bits 5 and 3, which the routines never set, survive only when no routine
// cleared a flag whose clear mask takes them (H takes bit 5; P/V, N and C
// take both); every other bit keeps its value. The order of the calls does
// not matter, as it does not for the routines.
class FlagWord {
public:
    constexpr explicit FlagWord(int f) : f_(f & 0xFF) {}

    constexpr FlagWord& Sign(bool on) { return put(flag::S, on); }
    constexpr FlagWord& Zero(bool on) { return put(flag::Z, on); }
    constexpr FlagWord& HalfCarry(bool on) { return put(flag::H, on); }
    constexpr FlagWord& Subtract(bool on) { return put(flag::N, on); }
    constexpr FlagWord& Carry(bool on) { return put(flag::C, on); }
    // P/V as overflow: the letter under bit 2 reads "V".
    constexpr FlagWord& Overflow(bool on) {
        letter_ = 'V';
        return put(flag::PV, on);
    }
    // P/V as the parity of value AND FFH (even sets it): the letter reads "P".
    constexpr FlagWord& Parity(int value) {
        letter_ = 'P';
        return put(flag::PV, EvenParity(value));
    }

    constexpr int value() const {
        // A cleared flag among H, P/V, N, C (bits 4, 2, 1, 0) takes bit 5, one
        // among P/V, N, C takes bit 3: adding 1FH (07H) to the bits that name
        // them carries into bit 5 (bit 3) exactly when one is there.
        const int cleared = written_ & ~set_;
        const int lost = (((cleared & 0x17) + 0x1F) & 0x20) | (((cleared & 0x07) + 0x07) & 0x08);
        return (f_ & ~(written_ | lost)) | set_;
    }
    // 'P' or 'V' when P/V was written, 0 when it keeps its letter.
    constexpr char letter() const { return letter_; }

private:
    // Without a branch: -on is all ones for a flag that is set.
    constexpr FlagWord& put(int bit, bool on) {
        written_ |= bit;
        set_ |= -static_cast<int>(on) & bit;
        return *this;
    }

    int f_;
    int written_ = 0;
    int set_ = 0;
    char letter_ = 0;
};

// An operation's F when everything but F that it depends on is one byte n,
// worked out for every n: F AND keep OR set. A FlagWord's value has that
// form whatever F was, since each bit is kept, set or cleared by itself, so
// its values from F = 00H and F = FFH give the row.
struct FlagRow {
    uint8_t keep = 0xFF;
    uint8_t set = 0;
    constexpr int apply(int f) const { return (f & keep) | set; }
};

// The rows of one operation, with the P/V letter it leaves (0 keeps the
// letter), which must be the same for every byte.
struct FlagTable {
    std::array<FlagRow, 256> rows{};
    char letter = 0;
    constexpr const FlagRow& operator[](int n) const { return rows[n & 0xFF]; }
};

// word(f, n) is the operation's FlagWord from F = f for the byte n.
template <class Word>
constexpr FlagTable FlagRows(Word word) {
    FlagTable table;
    table.letter = word(0x00, 0).letter();
    for (int n = 0; n < 256; ++n) {
        const FlagWord low = word(0x00, n);
        const FlagWord high = word(0xFF, n);
        table.rows[n] = {static_cast<uint8_t>(high.value() & ~low.value()),
                         static_cast<uint8_t>(low.value())};
        if (low.letter() != table.letter) throw "the letter depends on the byte";
    }
    return table;
}

}  // namespace corvalis
