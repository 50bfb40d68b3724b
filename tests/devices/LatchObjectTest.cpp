/*
 * Checks a latch device that stores the byte sent to its port and gives it back on a read, along
 * with its hold switch, its clickable bits and its absence from the interrupt chain. Out() and
 * In() use the machine's own port routines, so finding the device by its address is tested too.
 */
#include <gtest/gtest.h>

#include "devices/DeviceFixture.h"

namespace corvalis {
namespace {

// OUT and IN through the processor's port routines.
void Out(Machine& m, int port, int value) {
    m.SelectOUTPort(port);
    m.WriteOUTPort(value);
}
int In(Machine& m, int port) {
    m.ReadINPort(port);
    return m.ports.INPortData;
}

TEST(Latch, StoresWhatIsWrittenUnlessHeldAndAlwaysReadsBack) {
    const struct {
        bool held;
        int stored;
        const char* why;
    } cases[] = {
        {false, 0xA5, "an OUT stores the byte"},
        {true, 0x3C, "a held latch keeps its value"},
    };
    for (auto& c : cases) {
        DeviceFixture f;
        auto latch = f.latch();
        latch->SetAddress(0x7E);
        latch->SetAddressSet(true);
        // Differs from the byte written below, so a held latch can be told from one that stored
        // it.
        latch->SetLatchValue(0x3C);
        latch->SetHeld(c.held);
        Out(f.m, 0x7E, 0xA5);
        EXPECT_EQ(latch->LatchValue(), c.stored) << c.why;
        EXPECT_EQ(In(f.m, 0x7E), c.stored) << c.why;
    }
}

TEST(Latch, AnUnclaimedPortIsAnsweredByTheProcessorsOwnTables) {
    DeviceFixture f;
    auto latch = f.latch();
    // SetAddressSet(true) is left out on purpose: an address alone does not claim the port.
    latch->SetAddress(0x30);
    Out(f.m, 0x30, 0x99);
    EXPECT_EQ(latch->LatchValue(), 0);
    // SetINPortValue() takes no port number, so this read first makes 30H the current port.
    f.m.ReadINPort(0x30);
    f.m.SetINPortValue(0x12);
    EXPECT_EQ(In(f.m, 0x30), 0x12);
}

TEST(Latch, AClickFlipsOneBitHeldOrNot) {
    DeviceFixture f;
    auto latch = f.latch();
    latch->SetHeld(true);
    latch->ClickLED(7);
    latch->ClickLED(0);
    EXPECT_EQ(latch->LatchValue(), 0x81);
    latch->ClickLED(7);
    EXPECT_EQ(latch->LatchValue(), 0x01);
    EXPECT_TRUE(latch->LedOn(0));
    EXPECT_FALSE(latch->LedOn(7));
}

TEST(Latch, TakesNoPartInTheChain) {
    DeviceFixture f;
    auto latch = f.latch();
    auto chip = f.chip();
    // The latch was opened first and would hold slot 1 if it joined the chain.
    EXPECT_EQ(chip->PrioritySlot(), 1);
    for (int slot = 2; slot <= 60; ++slot) EXPECT_EQ(f.m.frame.Priority(slot), nullptr) << slot;
}

}  // namespace
}  // namespace corvalis
