/*
 * Pins down which addresses a breakpoint list reports after entries are set, removed, cleared and
 * reused. Toggling answers true when it sets and false when it removes or refuses, so an optional
 * flag tells the last two apart. Removal leaves the entry in the count, and a later toggle takes a
 * fresh entry until the list is full.
 */
#include <gtest/gtest.h>

#include "core/BreakPointList.h"

namespace corvalis {
namespace {

TEST(BreakPointList, ToggleSetsThenRemovesThenSetsAgainInANewEntry) {
    BreakPointList list;
    EXPECT_TRUE(list.ToggleBreakPoint(0x1000));
    EXPECT_EQ(list.count(), 1);
    EXPECT_FALSE(list.ToggleBreakPoint(0x1000));
    EXPECT_EQ(list.count(), 1) << "a removed entry keeps its place";
    EXPECT_FALSE(list.CheckBreakPoint(0x1000, 1));
    EXPECT_TRUE(list.ToggleBreakPoint(0x1000));
    EXPECT_EQ(list.count(), 2);
    EXPECT_TRUE(list.CheckBreakPoint(0x1000, 1));
}

// An instruction is hit when the breakpoint lies in address..address+length-1: three bytes from
// 0FFEH end at 1000H, three from 0FFDH at 0FFFH.
TEST(BreakPointList, CheckCoversTheInstructionsBytes) {
    BreakPointList list;
    list.ToggleBreakPoint(0x1000);
    const struct {
        int32_t address, length;
        bool hit;
        const char* why;
    } cases[] = {
        {0x0FFE, 3, true, "last byte of a 3-byte instruction"},
        {0x0FFD, 3, false, "ends just before"},
        {0x1001, 3, false, "starts just after"},
        {0x1000, 0, false, "no length"},
        {0x1000, -1, false, "negative length"},
    };
    for (auto& c : cases) EXPECT_EQ(list.CheckBreakPoint(c.address, c.length), c.hit) << c.why;
}

TEST(BreakPointList, RemovedEntriesMatchNoAddress) {
    BreakPointList list;
    list.ToggleBreakPoint(0xFFFF);
    list.ToggleBreakPoint(0xFFFF);
    // FFFFH is 255 times 101H, so the last step lands on the removed address itself, and its
    // four-byte span reaches past FFFFH.
    for (int32_t a = 0; a <= 0xFFFF; a += 0x101) EXPECT_FALSE(list.CheckBreakPoint(a, 4)) << a;
    EXPECT_FALSE(list.CheckBreakPoint(0xFFFF, 4));
}

TEST(BreakPointList, ClearEmptiesAndTheNextToggleSets) {
    BreakPointList list;
    list.ToggleBreakPoint(5);
    list.ClearBreakPoints();
    EXPECT_FALSE(list.CheckBreakPoint(5, 1));
    EXPECT_TRUE(list.ToggleBreakPoint(6));
    EXPECT_EQ(list.count(), 1);
}

TEST(BreakPointList, AFullListReusesARemovedEntry) {
    BreakPointList list;
    for (int k = 0; k < BreakPointList::kEntries; ++k) list.ToggleBreakPoint(k);
    EXPECT_FALSE(list.ToggleBreakPoint(7)) << "removes 7, freeing its entry";
    // Starts true, so the check below proves that a successful toggle writes false.
    bool failed = true;
    EXPECT_TRUE(list.ToggleBreakPoint(0x8000, &failed));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(list.CheckBreakPoint(0x8000, 1));
    EXPECT_FALSE(list.CheckBreakPoint(7, 1));
}

TEST(BreakPointList, AFullListWithNothingFreeRefusesAndSaysSo) {
    BreakPointList list;
    for (int k = 0; k < BreakPointList::kEntries; ++k) list.ToggleBreakPoint(k);
    bool failed = false;
    EXPECT_FALSE(list.ToggleBreakPoint(0x9000, &failed));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(list.CheckBreakPoint(0x9000, 1));
    // The refused toggle must not have overwritten an entry to make room.
    for (int k = 0; k < BreakPointList::kEntries; ++k) ASSERT_TRUE(list.CheckBreakPoint(k, 1)) << k;
}

TEST(BreakPointList, RemovedEntriesMatchNothingPastTheAddressSpaceEither) {
    BreakPointList list;
    list.ToggleBreakPoint(0x1234);
    list.ToggleBreakPoint(0x1234);
    // The span 65990..66009 takes in 66000, which is set only afterwards, so a removed entry must
    // not answer there.
    EXPECT_FALSE(list.CheckBreakPoint(65990, 20)) << "a listing line past FFFFH";
    EXPECT_TRUE(list.ToggleBreakPoint(66000)) << "66000 is an address like any other";
    EXPECT_TRUE(list.CheckBreakPoint(66000, 1));
    EXPECT_EQ(list.count(), 2);
}

}  // namespace
}  // namespace corvalis
