#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "devices/CTCObject.h"
#include "devices/DeviceFixture.h"

namespace corvalis {
namespace {

// Z80 programs that drive a CTC at ports 80H to 83H, run phase by phase on
// the processor with the CTC in daisy-chain slot 1.
class CTCProgram : public DeviceFixture {
public:
    static constexpr int kBase = 0x80;

    CTCProgram() {
        ctc->SetAddress(kBase);
        ctc->SetAddressSet(true);
    }

    void load(int32_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) m.ram.poke(address++, b);
    }
    // Runs until the channel has started, so that its first zero count is
    // its period away; false if it did not within limit phases.
    bool runUntilStarted(int channel, int limit = 200) {
        for (int k = 0; k < limit; ++k) {
            if (ctc->State(channel) == CTCObject::ChannelState::Running) return true;
            phase();
        }
        return false;
    }
    void run(int phases) {
        for (int k = 0; k < phases; ++k) phase();
    }
    int byteAt(int32_t address) const { return m.ram.RAM(address); }

    std::shared_ptr<CTCObject> ctc = open();

private:
    std::shared_ptr<CTCObject> open() {
        auto device = std::make_shared<CTCObject>(m);
        device->Load();
        return device;
    }
};

// The interrupt routine of mode 1 at 0038H, or of mode 2 at 0100H: counts
// its calls in the byte at 2000H.
//
//   ISR:  PUSH AF           F5
//         LD   A,(2000H)    3A 00 20
//         INC  A            3C
//         LD   (2000H),A    32 00 20
//         POP  AF           F1
//         EI                FB
//         RETI              ED 4D
constexpr std::initializer_list<int> kCountingRoutine = {0xF5, 0x3A, 0x00, 0x20, 0x3C, 0x32,
                                                         0x00, 0x20, 0xF1, 0xFB, 0xED, 0x4D};

TEST(CTCProgram, Mode2CountsEveryZeroCount) {
    CTCProgram f;
    //         ORG  0000H
    //         LD   SP,0F000H    31 00 F0
    //         LD   A,10H        3E 10
    //         LD   I,A          ED 47
    //         IM   2            ED 5E
    //         LD   A,20H        3E 20     vector 20H: channel 0's entry at 1020H
    //         OUT  (80H),A      D3 80
    //         LD   A,87H        3E 87     interrupt, timer, prescaler 16, reset, constant follows
    //         OUT  (80H),A      D3 80
    //         LD   A,0AH        3E 0A     a zero count every 10 x 16 ticks: 80 phases
    //         OUT  (80H),A      D3 80
    //         EI                FB
    // LOOP:   JR   LOOP         18 FE
    //         ORG  1020H
    //         DW   ISR          00 01
    f.load(0x0000, {0x31, 0x00, 0xF0, 0x3E, 0x10, 0xED, 0x47, 0xED, 0x5E, 0x3E, 0x20, 0xD3,
                    0x80, 0x3E, 0x87, 0xD3, 0x80, 0x3E, 0x0A, 0xD3, 0x80, 0xFB, 0x18, 0xFE});
    f.load(0x0100, kCountingRoutine);
    f.load(0x1020, {0x00, 0x01});
    ASSERT_TRUE(f.runUntilStarted(0));
    // Ten periods and time for the tenth routine, not yet the eleventh zero count.
    f.run(10 * 80 + 40);
    EXPECT_EQ(f.byteAt(0x2000), 10);
    EXPECT_FALSE(f.ctc->INTUnderService()) << "every routine ended with RETI";
}

TEST(CTCProgram, Mode1CountsEveryZeroCount) {
    CTCProgram f;
    //         ORG  0000H
    //         LD   SP,0F000H    31 00 F0
    //         IM   1            ED 56
    //         LD   A,87H        3E 87     interrupt, timer, prescaler 16, reset, constant follows
    //         OUT  (80H),A      D3 80
    //         LD   A,0AH        3E 0A     a zero count every 80 phases
    //         OUT  (80H),A      D3 80
    //         EI                FB
    // LOOP:   JR   LOOP         18 FE
    //         ORG  0038H
    //         (the counting routine)
    f.load(0x0000, {0x31, 0x00, 0xF0, 0xED, 0x56, 0x3E, 0x87, 0xD3, 0x80, 0x3E, 0x0A, 0xD3, 0x80,
                    0xFB, 0x18, 0xFE});
    f.load(0x0038, kCountingRoutine);
    ASSERT_TRUE(f.runUntilStarted(0));
    f.run(10 * 80 + 40);
    // The acknowledge puts the channel under service in mode 1 too, and the
    // routine's RETI releases it for the next zero count.
    EXPECT_EQ(f.byteAt(0x2000), 10);
    EXPECT_FALSE(f.ctc->INTUnderService());
}

// Mode 2 with every channel a counter that interrupts at each Clk/Trg pulse:
// channel n's routine at 0200H + 10H x n appends n to the list at 3002H.
class ChannelVectors : public CTCProgram {
public:
    ChannelVectors() {
        //         ORG  0000H
        //         LD   SP,0F000H    31 00 F0
        //         LD   HL,3002H     21 02 30
        //         LD   (3000H),HL   22 00 30   the list's next free byte
        //         LD   A,10H        3E 10
        //         LD   I,A          ED 47
        //         IM   2            ED 5E
        //         LD   A,40H        3E 40      vector 40H: channel n's entry at 1040H + 2n
        //         OUT  (80H),A      D3 80
        //         LD   A,0C7H       3E C7      interrupt, counter, reset, constant follows
        //         OUT  (80H+n),A    D3 8n      } for n = 0 to 3
        //         LD   A,1          3E 01      } a zero count at every pulse
        //         OUT  (80H+n),A    D3 8n      }
        //         EI                FB
        // LOOP:   JR   LOOP         18 FE
        std::vector<int> main = {0x31, 0x00, 0xF0, 0x21, 0x02, 0x30, 0x22, 0x00, 0x30, 0x3E,
                                 0x10, 0xED, 0x47, 0xED, 0x5E, 0x3E, 0x40, 0xD3, 0x80};
        for (int n = 0; n < 4; ++n) {
            main.insert(main.end(), {0x3E, 0xC7, 0xD3, 0x80 + n, 0x3E, 0x01, 0xD3, 0x80 + n});
        }
        main.insert(main.end(), {0xFB, 0x18, 0xFE});
        int32_t at = 0;
        for (int b : main) m.ram.poke(at++, b);
        for (int n = 0; n < 4; ++n) {
            //         ORG  0200H + 10H x n
            //         PUSH AF           F5
            //         PUSH HL           E5
            //         LD   HL,(3000H)   2A 00 30
            //         LD   (HL),n       36 0n
            //         INC  HL           23
            //         LD   (3000H),HL   22 00 30
            //         POP  HL           E1
            //         POP  AF           F1
            //         EI                FB
            //         RETI              ED 4D
            load(0x0200 + 0x10 * n, {0xF5, 0xE5, 0x2A, 0x00, 0x30, 0x36, n, 0x23, 0x22, 0x00, 0x30,
                                     0xE1, 0xF1, 0xFB, 0xED, 0x4D});
            //         ORG  1040H + 2n
            //         DW   0200H + 10H x n
            load(0x1040 + 2 * n, {0x10 * n, 0x02});
        }
    }

    // The channels that the routines appended, in the order they ran.
    std::vector<int> served() const {
        const int end = m.ram.word(0x3000);
        std::vector<int> list;
        for (int a = 0x3002; a < end && a < 0x3010; ++a) list.push_back(m.ram.RAM(a));
        return list;
    }
};

TEST(CTCProgram, EachChannelVectorsToItsOwnRoutine) {
    for (int n = 0; n < 4; ++n) {
        ChannelVectors f;
        ASSERT_TRUE(f.runUntilStarted(3)) << "channel " << n;
        f.run(10);
        f.ctc->PulseClkTrg(n);
        f.run(40);
        EXPECT_EQ(f.served(), std::vector<int>{n}) << "channel " << n << ", vector 40H + " << 2 * n;
    }
}

TEST(CTCProgram, SimultaneousRequestsAreServedChannel0First) {
    ChannelVectors f;
    ASSERT_TRUE(f.runUntilStarted(3));
    f.run(10);
    for (int n = 3; n >= 0; --n) f.ctc->PulseClkTrg(n);
    f.run(4 * 40);
    EXPECT_EQ(f.served(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(f.ctc->INTPending());
    EXPECT_FALSE(f.ctc->INTUnderService());
}

}  // namespace
}  // namespace corvalis
