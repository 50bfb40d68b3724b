#include <gtest/gtest.h>

#include <vector>

#include "support/Z80Reference.h"

// Every unprefixed, CB- and ED-prefixed opcode that the executors handle, run
// from many random states in our core and in z80ex and compared. Left out of
// every comparison: R (all eight bits count here, once per instruction) and
// F bits 5 and 3 (set by no flag routine here; see the table tests). Left out
// where named below: what this processor keeps as its own.
namespace corvalis {
namespace {

using reference::Bench;
using reference::Compare;

constexpr int kCasesPerOpcode = 500;

int UnprefixedLength(int op) {
    switch (op) {
        case 0x01:
        case 0x11:
        case 0x21:
        case 0x31:
        case 0x22:
        case 0x2A:
        case 0x32:
        case 0x3A:
        case 0xC2:
        case 0xCA:
        case 0xD2:
        case 0xDA:
        case 0xE2:
        case 0xEA:
        case 0xF2:
        case 0xFA:
        case 0xC3:
        case 0xCD:
        case 0xC4:
        case 0xCC:
        case 0xD4:
        case 0xDC:
        case 0xE4:
        case 0xEC:
        case 0xF4:
        case 0xFC: return 3;
        case 0x06:
        case 0x0E:
        case 0x16:
        case 0x1E:
        case 0x26:
        case 0x2E:
        case 0x36:
        case 0x3E:
        case 0x10:
        case 0x18:
        case 0x20:
        case 0x28:
        case 0x30:
        case 0x38:
        case 0xC6:
        case 0xCE:
        case 0xD6:
        case 0xDE:
        case 0xE6:
        case 0xEE:
        case 0xF6:
        case 0xFE:
        case 0xD3:
        case 0xDB: return 2;
        default: return 1;
    }
}

bool EDExecuted(int op) {
    if (op >= 0x40 && op <= 0x7F) {
        switch (op) {
            case 0x4C:
            case 0x4E:
            case 0x54:
            case 0x55:
            case 0x5C:
            case 0x5D:
            case 0x64:
            case 0x65:
            case 0x66:
            case 0x6C:
            case 0x6D:
            case 0x6E:
            case 0x74:
            case 0x75:
            case 0x76:
            case 0x77:
            case 0x7C:
            case 0x7D:
            case 0x7E:
            case 0x7F: return false;
            default: return true;
        }
    }
    return (op & 0xE4) == 0xA0;  // A0H-A3H, A8H-ABH, B0H-B3H, B8H-BBH
}

int EDLength(int op) {
    return (op & 0xC7) == 0x43 ? 4 : 2;
}

TEST(ExecutorDifferential, Unprefixed) {
    Bench bench(1);
    int failures = 0;
    for (int op = 0; op < 256; ++op) {
        // HALT: PC stays on it and the halt is the lamp; see the table tests.
        if (op == 0x76 || op == 0xCB || op == 0xDD || op == 0xED || op == 0xFD) continue;
        failures += bench.exercise(kCasesPerOpcode, {{op}, UnprefixedLength(op), {}});
    }
    EXPECT_EQ(failures, 0);
}

TEST(ExecutorDifferential, CBPrefixed) {
    Bench bench(2);
    int failures = 0;
    for (int op = 0; op < 256; ++op) {
        Compare how;
        // BIT keeps S and P/V, where the chip copies them from the tested bit.
        if ((op & 0xC0) == 0x40) how.fMask = flag::Z | flag::H | flag::N | flag::C;
        failures += bench.exercise(kCasesPerOpcode, {{0xCB, op}, 2, how});
    }
    EXPECT_EQ(failures, 0);
}

TEST(ExecutorDifferential, EDPrefixed) {
    Bench bench(3);
    int failures = 0;
    for (int op = 0; op < 256; ++op) {
        if (!EDExecuted(op)) continue;  // they turn the bus acknowledge on: table tests
        Compare how;
        // IN F,(C) keeps the byte in F, where the chip only sets flags from it.
        if (op == 0x70) how.fMask = 0;
        // RETI calls the daisy-chain release and leaves IFF1; the chip copies IFF2.
        if (op == 0x4D) how.iff1 = false;
        // The block inputs and outputs set N and Z alone; the chip sets every flag
        // from the byte and the counter. Z := (B = 0) is common to both.
        if ((op & 0xE6) == 0xA2) how.fMask = flag::Z;
        // The block repeats leave PC on themselves: their fetch does not move it.
        const bool repeat = (op & 0xF4) == 0xB0;
        failures += bench.exercise(kCasesPerOpcode, {{0xED, op}, repeat ? 0 : EDLength(op), how});
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace corvalis
