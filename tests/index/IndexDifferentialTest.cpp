#include <gtest/gtest.h>

#include <set>

#include "support/Z80Reference.h"

// Every DD, FD, DD CB and FD CB code that the index executors handle, run from
// many random states in our core and in z80ex and compared. Left out, as in
// the unprefixed comparison: R and F bits 5 and 3; and the S and P/V of BIT.
namespace corvalis {
namespace {

using reference::Bench;
using reference::Compare;

constexpr int kCasesPerOpcode = 400;

// The second bytes that the DD and FD executors handle.
const std::set<int> kHandled = {
    // loads, exchanges, stack and jumps
    0x21, 0x2A, 0x22, 0x23, 0x2B, 0x26, 0x2E, 0x44, 0x4C, 0x54, 0x5C, 0x7C, 0x45, 0x4D, 0x55, 0x5D,
    0x7D, 0x46, 0x4E, 0x56, 0x5E, 0x66, 0x6E, 0x7E, 0x60, 0x61, 0x62, 0x63, 0x67, 0x68, 0x69, 0x6A,
    0x6B, 0x6F, 0x65, 0x6C, 0x64, 0x6D, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77, 0x36, 0xE5, 0xE1,
    0xE3, 0xE9, 0xF9, 0xCB,
    // arithmetic and logic
    0x09, 0x19, 0x29, 0x39, 0x24, 0x25, 0x2C, 0x2D, 0x34, 0x35, 0x84, 0x85, 0x86, 0x8C, 0x8D, 0x8E,
    0x94, 0x95, 0x96, 0x9C, 0x9D, 0x9E, 0xA4, 0xA5, 0xA6, 0xAC, 0xAD, 0xAE, 0xB4, 0xB5, 0xB6, 0xBC,
    0xBD, 0xBE};

class IndexDifferential : public ::testing::TestWithParam<int> {};

TEST_P(IndexDifferential, SecondBytes) {
    const int prefix = GetParam();
    EXPECT_EQ(kHandled.size(), 86u);
    Bench bench(static_cast<uint32_t>(prefix));
    int failures = 0;
    for (int s : kHandled) {
        if (s == 0xCB) continue;
        failures += bench.exercise(kCasesPerOpcode, {{prefix, s}, false, {}});
    }
    EXPECT_EQ(failures, 0);
}

TEST_P(IndexDifferential, CBOperations) {
    const int prefix = GetParam();
    Bench bench(static_cast<uint32_t>(prefix) + 1);
    int failures = 0;
    for (int op = 0; op < 256; ++op) {
        Compare how;
        if ((op & 0xC0) == 0x40) {
            // BIT with a register field is not executed: bus acknowledge, table tests.
            if ((op & 7) != 6) continue;
            how.fMask = flag::Z | flag::H | flag::N | flag::C;
        }
        // d is the third byte, left random by the exercise.
        Bench::Group g{{prefix, 0xCB}, false, how};
        for (int n = 0; n < kCasesPerOpcode; ++n) {
            g.head = {prefix, 0xCB, bench.source.byte(), op};
            failures += bench.exercise(1, g);
        }
    }
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, IndexDifferential, ::testing::Values(0xDD, 0xFD),
                         [](const auto& info) { return info.param == 0xDD ? "IX" : "IY"; });

}  // namespace
}  // namespace corvalis
