/*
 * Checks how the start and stop of the disassembly range affect each other. Each row sets a range,
 * applies one operation and compares both ends.
 */
#include <gtest/gtest.h>

#include "disassembly/DisassemblerState.h"

namespace corvalis {
namespace {

TEST(DisassemblerState, RangeRulesOfStartAndStopAddress) {
    // Start and Stop use the calls that keep the range in order; BoxStart and BoxStop use the
    // plain setters, which move one end only. Start 0200H over a stop of 0100H gives 0200H for
    // both, and 12345H is first cut to 2345H, which then raises the stop from 0.
    enum Op { Start, Stop, BoxStart, BoxStop };
    const struct {
        int32_t start, stop;  // before
        Op op;
        int32_t value;
        int32_t startAfter, stopAfter;
        const char* why;
    } cases[] = {
        {0x0000, 0x0100, Start, 0x0050, 0x0050, 0x0100, "a start inside the range keeps the stop"},
        {0x0000, 0x0100, Start, 0x0200, 0x0200, 0x0200, "a start above the stop raises it"},
        {0x0000, 0x0100, Start, 0x0100, 0x0100, 0x0100, "a start equal to the stop keeps it"},
        {0x0100, 0x0200, Stop, 0x0300, 0x0100, 0x0300, "a stop above the start keeps the start"},
        {0x0100, 0x0200, Stop, 0x0050, 0x0050, 0x0050, "a stop below the start lowers it"},
        {0x0000, 0x0000, Start, 0x12345, 0x2345, 0x2345,
         "past FFFFH: taken AND FFFFH, four digits"},
        {0x0000, 0x0000, Stop, -1, 0x0000, 0xFFFF, "a negative value: taken AND FFFFH"},
        {0x0100, 0x0200, BoxStart, 0x0300, 0x0300, 0x0200, "typing a start leaves the stop alone"},
        {0x0100, 0x0200, BoxStop, 0x0050, 0x0100, 0x0050, "typing a stop leaves the start alone"},
    };
    for (const auto& c : cases) {
        DisassemblerState state;
        // The plain setters prepare the range because they leave the other end alone.
        state.setStart(c.start);
        state.setStop(c.stop);
        switch (c.op) {
            case Start: state.SetStartAddress(c.value); break;
            case Stop: state.SetStopAddress(c.value); break;
            case BoxStart: state.setStart(c.value); break;
            case BoxStop: state.setStop(c.value); break;
        }
        EXPECT_EQ(state.start(), c.startAfter) << std::hex << c.value << ": " << c.why;
        EXPECT_EQ(state.stop(), c.stopAfter) << std::hex << c.value << ": " << c.why;
    }
}

}  // namespace
}  // namespace corvalis
