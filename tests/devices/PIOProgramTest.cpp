#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "core/Machine.h"
#include "devices/DeviceFixture.h"
#include "devices/KeyboardPeripheral.h"
#include "devices/LedLinePeripheral.h"
#include "devices/PIOObject.h"

namespace corvalis {
namespace {

// Programs run by the processor against a PIO at base 0 that holds its ports.
class PioProgramTest : public ::testing::Test, public DeviceFixture {
protected:
    PioProgramTest() {
        pio = std::make_shared<PIOObject>(m);
        pio->Load();
        pio->SetAddressSet(true);
    }

    void load(int32_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) m.ram.poke(address++, b);
    }
    void phases(int n) {
        for (int i = 0; i < n; ++i) phase();
    }
    // Runs phases until done() holds, at most limit of them.
    template <class Done>
    bool runUntil(Done done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            m.run.ClockStep();
        }
        return false;
    }
    // Runs until the next fetch is of address.
    bool runTo(int address) {
        return runUntil([&] { return m.run.FetchPhase() && m.regs.PC() == address; });
    }

    std::shared_ptr<PIOObject> pio;
};

TEST_F(PioProgramTest, AProgramLightsAnLedLine) {
    auto led = std::make_shared<LedLinePeripheral>();
    pio->ConnectPeripheral(0, led);
    load(0x0000, {
                     0x3E, 0x0F,  // LD A,0FH     ; port A: Output mode
                     0xD3, 0x02,  // OUT (02H),A
                     0x3E, 0xA5,  // LD A,0A5H
                     0xD3, 0x00,  // OUT (00H),A
                     0x76,        // HALT
                 });
    ASSERT_TRUE(runTo(0x0008));
    EXPECT_EQ(pio->port(0).data, 0xA5);
    EXPECT_EQ(led->value(), 0) << "not before the ready delay";
    phases(32);
    EXPECT_EQ(led->value(), 0xA5);
    EXPECT_EQ(m.ports.OUTPortTable[0], 0xA5);
}

TEST_F(PioProgramTest, KeysByModeTwoInterrupt) {
    auto keys = std::make_shared<KeyboardPeripheral>();
    pio->ConnectPeripheral(0, keys);
    load(0x0000, {
                     0x31, 0x00, 0xF0,  // LD SP,0F000H
                     0x3E, 0x10,        // LD A,10H
                     0xED, 0x47,        // LD I,A
                     0xED, 0x5E,        // IM 2
                     0x3E, 0x20,        // LD A,20H     ; port A's vector
                     0xD3, 0x02,        // OUT (02H),A
                     0x3E, 0x4F,        // LD A,4FH     ; Input mode
                     0xD3, 0x02,        // OUT (02H),A
                     0x3E, 0x83,        // LD A,83H     ; interrupts on
                     0xD3, 0x02,        // OUT (02H),A
                     0x21, 0x00, 0x80,  // LD HL,8000H
                     0xFB,              // EI
                     0x76,              // 0019: HALT
                     0x18, 0xFD,        // JR 0019H
                 });
    load(0x1020, {0x00, 0x01});  // the vector table's entry for 20H: 0100H
    load(0x0100, {
                     0xDB, 0x00,  // IN A,(00H)
                     0x77,        // LD (HL),A
                     0x23,        // INC HL
                     0xFB,        // EI
                     0xED, 0x4D,  // RETI
                 });
    ASSERT_TRUE(runTo(0x0019));
    phases(20);
    EXPECT_FALSE(m.regs.INTPending()) << "Input mode alone raises no interrupt";
    for (int key : {'H', 'i'}) {
        keys->KeyPressed(key);
        ASSERT_TRUE(runUntil([&] { return pio->INTUnderService(); }))
            << "the key's interrupt is acknowledged";
        EXPECT_EQ(m.regs.PC(), 0x0102) << "vectored through 1020H to 0100H, IN fetched";
        ASSERT_TRUE(runTo(0x0019)) << "RETI back to the wait loop";
        EXPECT_FALSE(pio->INTUnderService()) << "RETI released port A";
    }
    EXPECT_EQ(m.ram.RAM(0x8000), 'H');
    EXPECT_EQ(m.ram.RAM(0x8001), 'i');
    EXPECT_EQ(m.regs.HL(), 0x8002);
}

}  // namespace
}  // namespace corvalis
