#include <gtest/gtest.h>

#include <set>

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

// The sixty ED operation bytes that execute.
const std::set<int> kEDExecuted = {
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4D, 0x4F, 0x50,
    0x51, 0x52, 0x53, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63,
    0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6F, 0x70, 0x71, 0x72, 0x73, 0x78, 0x79, 0x7A, 0x7B, 0xA0,
    0xA1, 0xA2, 0xA3, 0xA8, 0xA9, 0xAA, 0xAB, 0xB0, 0xB1, 0xB2, 0xB3, 0xB8, 0xB9, 0xBA, 0xBB};

TEST(ExecutorDifferential, Unprefixed) {
    Bench bench(1);
    int failures = 0;
    for (int op = 0; op < 256; ++op) {
        // HALT: PC stays on it and the halt is the lamp; see the table tests.
        if (op == 0x76 || op == 0xCB || op == 0xDD || op == 0xED || op == 0xFD) continue;
        failures += bench.exercise(kCasesPerOpcode, {{op}, false, {}});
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
        failures += bench.exercise(kCasesPerOpcode, {{0xCB, op}, false, how});
    }
    EXPECT_EQ(failures, 0);
}

TEST(ExecutorDifferential, EDPrefixed) {
    ASSERT_EQ(kEDExecuted.size(), 60u);
    Bench bench(3);
    int failures = 0;
    for (int op = 0; op < 256; ++op) {
        if (!kEDExecuted.count(op)) continue;  // they turn the bus acknowledge on: table tests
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
        failures += bench.exercise(kCasesPerOpcode, {{0xED, op}, repeat, how});
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace corvalis
