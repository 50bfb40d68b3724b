/*
 * Checks that one MarkBreakPoints call over sixteen addresses gives the same answers as asking
 * CheckBreakPoint for each.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/BreakPointList.h"

namespace corvalis {
namespace {

TEST(BreakPointMarks, OneScanMarksWhatCheckBreakPointWouldAnswer) {
    BreakPointList list;
    // 0FFFH and 1010H lie just outside the window, 1000H and 100FH on its ends.
    for (int32_t a : {0x0FFF, 0x1000, 0x1005, 0x100F, 0x1010}) list.ToggleBreakPoint(a);
    list.ToggleBreakPoint(0x1005);  // removed: marks nothing
    std::array<bool, 16> marks{};
    list.MarkBreakPoints(0x1000, marks);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(marks[k], list.CheckBreakPoint(0x1000 + k, 1)) << "address " << 0x1000 + k;
    }
    EXPECT_TRUE(marks[0]);
    EXPECT_TRUE(marks[15]);
    EXPECT_FALSE(marks[5]);
}

}  // namespace
}  // namespace corvalis
