/*
 * Checks how devices on the interrupt priority chain obtain, change and give up slots. A device's
 * list offers its own slot and the free ones, so a change in one device shows up in the lists of
 * the others. The frame's slot table and the processor's pending flag show who really takes part
 * in the chain.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/DeviceFixture.h"

namespace corvalis {
namespace {

bool Offers(const ChainDevice& device, int slot) {
    const auto& list = device.PriorityList();
    return std::find(list.begin(), list.end(), slot) != list.end();
}

TEST(PrioritySlots, DevicesTakeTheLowestFreeSlotAndALatchTakesNone) {
    DeviceFixture f;
    auto first = f.chip();
    auto latch = f.latch();
    auto second = f.chip();
    EXPECT_EQ(first->PrioritySlot(), 1);
    EXPECT_EQ(second->PrioritySlot(), 2);
    EXPECT_EQ(f.m.frame.Priority(1), first.get());
    EXPECT_EQ(f.m.frame.Priority(2), second.get());
    EXPECT_FALSE(Offers(*first, 2)) << "the second's slot left the first's list";
    EXPECT_EQ(first->PriorityList()[first->PriorityListIndex()], 1);

    // Freeing slot 1 while slot 2 stays held shows that a new device gets the lowest free slot,
    // not the one after the last taken.
    first->Unload();
    EXPECT_EQ(f.m.frame.Priority(1), nullptr);
    EXPECT_TRUE(Offers(*second, 1));
    auto third = f.chip();
    EXPECT_EQ(third->PrioritySlot(), 1) << "a freed slot is the lowest free one again";
}

TEST(PrioritySlots, ChoosingASlotMovesItInEveryOtherList) {
    DeviceFixture f;
    auto mover = f.chip();
    auto watcher = f.chip();
    const auto& list = mover->PriorityList();
    // PriorityList_Click takes a position in the list, not a slot number, so slot 7 is looked up
    // first.
    const int seven = static_cast<int>(std::find(list.begin(), list.end(), 7) - list.begin());
    mover->PriorityList_Click(seven);
    EXPECT_EQ(mover->PrioritySlot(), 7);
    EXPECT_EQ(f.m.frame.Priority(1), nullptr);
    EXPECT_EQ(f.m.frame.Priority(7), mover.get());
    EXPECT_TRUE(Offers(*watcher, 1)) << "the old slot is free again";
    EXPECT_FALSE(Offers(*watcher, 7));
    EXPECT_EQ(watcher->PriorityList()[watcher->PriorityListIndex()], 2) << "its own slot stays";
}

// Sixty devices hold every slot; the next one has none and takes no part in
// the chain until a slot frees and is chosen in its list.
TEST(PrioritySlots, ADeviceWithNoFreeSlotWaitsOutsideTheChain) {
    DeviceFixture f;
    std::vector<std::shared_ptr<FakeChip>> holders;
    // Slots are handed out from 1 upward, so holders[k] has slot k + 1 and holders[4] below frees
    // slot 5.
    for (int k = 0; k < 60; ++k) holders.push_back(f.chip());
    auto late = f.chip(2, 0x40);
    EXPECT_EQ(late->PrioritySlot(), ChainDevice::kNoSlot);
    EXPECT_TRUE(late->PriorityList().empty());

    late->RequestINT(0);
    EXPECT_TRUE(late->INTPending());
    EXPECT_FALSE(f.m.regs.INTPending()) << "outside the chain a request reaches nobody";
    EXPECT_EQ(f.m.frame.Priority(1), holders[0].get());

    late->Unload();  // closing with no slot empties none
    for (int slot = 1; slot <= 60; ++slot) {
        EXPECT_EQ(f.m.frame.Priority(slot), holders[slot - 1].get()) << slot;
    }

    auto waiting = f.chip(2, 0x40);
    // The request is made while outside the chain and has to be remembered, since nothing repeats
    // it after the slot is chosen.
    waiting->RequestINT(1);
    holders[4]->Unload();
    ASSERT_EQ(waiting->PriorityList(), std::vector<int>{5});
    EXPECT_EQ(waiting->PriorityListIndex(), -1) << "offered, not taken";
    EXPECT_EQ(waiting->PrioritySlot(), ChainDevice::kNoSlot);
    EXPECT_FALSE(f.m.regs.INTPending());

    waiting->PriorityList_Click(0);
    EXPECT_EQ(waiting->PrioritySlot(), 5);
    EXPECT_TRUE(f.m.regs.INTPending()) << "its waiting request reaches the processor";
}

}  // namespace
}  // namespace corvalis
