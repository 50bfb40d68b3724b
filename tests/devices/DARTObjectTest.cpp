/*
 * Drives a DARTObject on a stopped machine through its ports, strobes and clock ticks, and checks
 * registers, deliveries and interrupts. Most tests build a fresh Chip, write control bytes to
 * enable a receiver or an interrupt, then cause an event with Strobe or a data port write.
 * Transmitted bytes reach a FakeOutput after enough clock phases, while received ones are read
 * back from the data port. Interrupt requests are acknowledged with DeviceVector and must be ended
 * with ReleaseINT or RETI. The control port keeps a register pointer between writes, so the order
 * of the bytes in each sequence matters.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "devices/DARTObject.h"
#include "devices/DeviceFixture.h"
#include "devices/KeyboardPeripheral.h"

namespace corvalis {
namespace {

constexpr int kA = DARTObject::kChannelA;
constexpr int kB = DARTObject::kChannelB;

// The data ports come first, one for each channel, and the control ports follow at an offset of 2,
// so the channel number is the low part of either address.
int dataPort(int channel) {
    return channel;
}
int controlPort(int channel) {
    return 2 + channel;
}

// An output peripheral that records what it is delivered.
struct FakeOutput : PortPeripheral {
    // Ticks, not phases: at 2 ticks a phase, the default of 60 delivers at phase 32.
    int delay = 60;
    std::vector<int> got;
    void PortValue(int value) override { got.push_back(value); }
    int ReadyDelayValue() const override { return delay; }
};

// A DART loaded on a stopped machine, reset as its window's load resets it.
struct Chip {
    DeviceFixture machine;
    // The order of these members matters: load needs a constructed machine, and dart refers to the
    // object that device owns. Destruction runs backwards, so this reference to the DART goes
    // before the machine does.
    std::shared_ptr<DARTObject> device = load(machine.m);
    DARTObject& dart = *device;

    static std::shared_ptr<DARTObject> load(Machine& m) {
        auto d = std::make_shared<DARTObject>(m);
        d->Load();
        d->Reset();
        return d;
    }
    // The bytes go out one by one through the real port, so a pointer left by one call still
    // applies to the first byte of the next.
    void control(int channel, std::initializer_list<int> bytes) {
        for (int b : bytes) dart.ServiceIORQ_WR(controlPort(channel), b);
    }
    int readControl(int channel) { return dart.ServiceIORQ_RD(controlPort(channel)); }
    // Goes past the control port, so looking at a register here does not use up the pointer as
    // readControl would.
    int wr(int channel, int index) const { return dart.Register(channel, index); }
    int rr0(int channel) const { return dart.Register(channel, DARTObject::kRR0); }
    // Clock phases of 2 ticks each, as the clock step sends them.
    void phases(int n) {
        for (int i = 0; i < n; ++i) dart.ClockTick(2);
    }
    // The channels that requested since the last call, each served at once
    // (acknowledged and released) so that the next request shows too.
    std::vector<int> served() {
        // The channel is noted before the acknowledge, because DeviceVector takes the request
        // away. Asking for channel A first matches the order in which the DART serves two waiting
        // channels. The loop ends only when acknowledging has used up the requests.
        std::vector<int> channels;
        while (dart.INTPending()) {
            channels.push_back(dart.UnitINTPending(kA) ? kA : kB);
            dart.DeviceVector();
            dart.ReleaseINT();
        }
        return channels;
    }
};

// --- the register pointer --------------------------------------------------------

// One access to the control port: a write of byte, or a read that must give byte.
struct Access {
    char kind;  // 'w' or 'r'
    int byte;
};

// WR0 is expected with its pointer bits back at 0 and its command bits kept: 11H selects WR1, and
// after the next byte WR0 reads 10H. Unused pointers still swallow one access: in 06H, 01H, 01H,
// 12H the first 01H is lost, the second selects WR1 and 12H lands there.
TEST(DARTPointer, SequencesReachTheRegisterThePointerNames) {
    const struct {
        int channel;
        std::vector<Access> accesses;
        int wr0, wr1, vector;  // afterwards
        const char* why;
    } cases[] = {
        {kA,
         {{'w', 0x18}, {'w', 0x01}, {'w', 0x02}},
         0x00,
         0x02,
         0x00,
         "reset, pointer 1, then the byte goes into WR1 and the pointer back to 0"},
        {kB,
         {{'w', 0x01}, {'r', 0x81}, {'r', 0x04}},
         0x00,
         0x00,
         0x00,
         "a read of RR1 returns the pointer to 0: the next read is RR0"},
        {kB,
         {{'w', 0x02}, {'w', 0x41}, {'w', 0x02}, {'r', 0x40}, {'r', 0x04}},
         0x00,
         0x00,
         0x40,
         "WR2 and RR2 of channel B are the vector, stored without bit 0"},
        {kA,
         {{'w', 0x02}, {'w', 0x55}, {'r', 0x04}},
         0x00,
         0x00,
         0x00,
         "channel A has no WR2: the byte is dropped and the pointer returns"},
        {kA,
         {{'w', 0x02}, {'r', 0x00}, {'r', 0x04}},
         0x00,
         0x00,
         0x00,
         "channel A has no RR2: it reads 0 and the pointer returns"},
        {kA,
         {{'w', 0x06}, {'w', 0x01}, {'w', 0x01}, {'w', 0x12}},
         0x00,
         0x12,
         0x00,
         "pointer 6 selects nothing and returns to 0, so the channel is not wedged"},
        {kB,
         {{'w', 0x07}, {'r', 0x00}, {'w', 0x01}, {'w', 0x08}},
         0x00,
         0x08,
         0x00,
         "a read through pointer 7 gives 0 and returns the pointer to 0"},
        {kA,
         {{'w', 0x03}, {'r', 0x00}, {'r', 0x04}},
         0x00,
         0x00,
         0x00,
         "WR3 cannot be read back: 0, and the pointer returns"},
        {kA,
         {{'w', 0x11}, {'w', 0x1C}},
         0x10,
         0x1C,
         0x00,
         "a pointer written with a command keeps the command bits in WR0 afterwards"},
        {kA, {{'r', 0x04}, {'r', 0x04}}, 0x00, 0x00, 0x00, "pointer 0 reads RR0 over and over"},
    };
    for (auto& c : cases) {
        Chip f;
        // RR1 gets a value unlike the 04H that RR0 holds after a reset, so a read shows which of
        // the two the pointer reached.
        f.dart.SetRegister(DARTObject::kRR1, c.channel, 0x81);
        // Counts writes as well as reads, from 0, so the number in a failure message is a position
        // in the accesses list.
        int step = 0;
        for (auto& a : c.accesses) {
            if (a.kind == 'w') {
                f.control(c.channel, {a.byte});
            } else {
                EXPECT_EQ(f.readControl(c.channel), a.byte) << c.why << ", access " << step;
            }
            ++step;
        }
        EXPECT_EQ(f.wr(c.channel, DARTObject::kWR0), c.wr0) << c.why;
        EXPECT_EQ(f.wr(c.channel, DARTObject::kWR1), c.wr1) << c.why;
        EXPECT_EQ(f.dart.InterruptVector(), c.vector) << c.why;
    }
}

TEST(DARTPointer, PointersThreeToFiveWriteTheirRegistersOnTheirChannelOnly) {
    Chip f;
    // Three pairs of pointer and data. Each data byte returns the pointer to 0, which is why the
    // next byte is taken as a new pointer and not as more data.
    f.control(kB, {0x03, 0xC1, 0x04, 0x44, 0x05, 0x68});
    EXPECT_EQ(f.wr(kB, DARTObject::kWR3), 0xC1);
    EXPECT_EQ(f.wr(kB, DARTObject::kWR4), 0x44);
    EXPECT_EQ(f.wr(kB, DARTObject::kWR5), 0x68);
    for (int k = DARTObject::kWR0; k <= DARTObject::kWR5; ++k) {
        EXPECT_EQ(f.wr(kA, k), 0) << "channel A register " << k;
    }
}

// --- commands --------------------------------------------------------------------

TEST(DARTCommand, EachCommandActsOnRR0AsNamed) {
    const struct {
        int command;
        int rr0;  // afterwards, from FFH
        const char* why;
    } cases[] = {
        {0x00, 0xFF, "null code"},
        {0x08, 0xFF, "not used"},
        {0x10, 0x05, "reset ext/status keeps Rx available and Tx empty"},
        {0x28, 0xFD, "reset Tx INT clears only INT pending: Tx empty stays for a polled sender"},
        {0x30, 0xFF, "error reset"},
        {0x18, 0x04, "channel reset: RR0 shows an empty transmitter and nothing else"},
    };
    for (auto& c : cases) {
        for (int channel : {kA, kB}) {
            Chip f;
            // Starting with every bit set shows both what a command clears and what it spares: FFH
            // becomes 05H when bits 0 and 2 survive, and FDH when bit 1 alone is cleared.
            f.dart.SetRegister(DARTObject::kRR0, channel, 0xFF);
            f.control(channel, {c.command});
            EXPECT_EQ(f.rr0(channel), c.rr0) << c.why << ", channel " << channel;
            // The channels are numbered 0 and 1, so 1 - channel is the other one. Its 04H is the
            // untouched state after a reset, Tx empty.
            EXPECT_EQ(f.rr0(1 - channel), 0x04) << c.why << ": the other channel";
        }
    }
}

TEST(DARTCommand, ChannelResetClearsTheRegistersAndDropsAWaitingByte) {
    Chip f;
    auto out = std::make_shared<FakeOutput>();
    f.dart.SetOutputPeripheral(kA, out);
    // Fills WR1, WR3 and WR5 so that the zeros expected after the reset mean something.
    f.control(kA, {0x01, 0x1A, 0x03, 0xC1, 0x05, 0xEA});
    f.dart.SetRegister(DARTObject::kRR1, kA, 0x30);
    f.dart.ServiceIORQ_WR(dataPort(kA), 'x');
    f.control(kA, {0x18});
    for (int k = DARTObject::kRR1; k <= DARTObject::kWR5; ++k) {
        EXPECT_EQ(f.wr(kA, k), 0) << "register " << k;
    }
    EXPECT_EQ(f.rr0(kA), DARTObject::kTxEmpty);
    EXPECT_EQ(f.dart.TxDelayCount(kA), DARTObject::kTxIdle);
    EXPECT_EQ(f.dart.RxTxValue(), 0);
    // Far more than the 32 phases that a delay of 60 needs, so a byte that was still waiting would
    // have arrived by now.
    f.phases(100);
    EXPECT_TRUE(out->got.empty()) << "the dropped byte never arrives";
}

TEST(DARTCommand, RetiOnChannelAReleasesOnceAndOnChannelBNever) {
    Chip f;
    f.control(kA, {0x03, DARTObject::kRxEnable, 0x01, 0x18});
    f.dart.Strobe(kA, 'x');
    // The acknowledge puts the request under service, the state that RETI has to end.
    f.dart.DeviceVector();
    ASSERT_TRUE(f.dart.INTUnderService());
    f.control(kB, {0x38});
    EXPECT_TRUE(f.dart.INTUnderService()) << "38H on channel B is not used";
    f.control(kA, {0x39});  // RETI, and the pointer at WR1
    EXPECT_FALSE(f.dart.INTUnderService());

    f.dart.Strobe(kA, 'y');
    f.dart.DeviceVector();
    // The pointer is still 1 from the 39H above, so this 18H goes into WR1, where it means Rx INT
    // on all. At pointer 0 the same byte would be a channel reset. WR0 drops back from 39H to 38H,
    // and a second RETI run from it would release the new service.
    f.control(kA, {0x18});
    EXPECT_EQ(f.wr(kA, DARTObject::kWR0), 0x38);
    EXPECT_TRUE(f.dart.INTUnderService()) << "the command bits left in WR0 do not run again";
}

TEST(DARTCommand, AClickOnAWR0BitRunsTheCommandItMakes) {
    Chip f;
    f.control(kA, {0x03, 0x01, 0x01, 0x08});  // Rx enable, Rx INT on 1st
    f.dart.Strobe(kA, 'a');
    ASSERT_EQ(f.served().size(), 1u);
    // WR0 is 00H here because the last data byte returned the pointer, so setting bit 5 gives 20H,
    // INT on next Rx. Clearing it again further down leaves 00H, the null code.
    f.dart.ToggleRegisterBit(kA, DARTObject::kWR0, 5);
    EXPECT_EQ(f.wr(kA, DARTObject::kWR0), 0x20);
    f.dart.Strobe(kA, 'b');
    EXPECT_EQ(f.served().size(), 1u) << "INT on next Rx armed the first character again";
    f.dart.Strobe(kA, 'c');
    EXPECT_TRUE(f.served().empty()) << "once";
    f.dart.ToggleRegisterBit(kA, DARTObject::kWR0, 5);
    EXPECT_EQ(f.wr(kA, DARTObject::kWR0), 0x00);

    f.dart.ToggleRegisterBit(kA, DARTObject::kWR1, 1);
    // WR1 held 08H from the setup, and bit 1 adds 02H.
    EXPECT_EQ(f.wr(kA, DARTObject::kWR1), 0x0A) << "other registers just take the bit";
    f.dart.ToggleVectorBit(7);
    f.dart.ToggleVectorBit(0);
    EXPECT_EQ(f.dart.InterruptVector(), 0x80) << "the vector has no bit 0";
}

// --- transmission ------------------------------------------------------------------

TEST(DARTTransmit, ABytesArrivesAtThePhaseAfterTheReadyDelay) {
    const struct {
        int delay;
        // With 2 ticks a phase the expected phase is 2 plus half the delay, rounded down: a delay
        // of 7 gives 2 + 3 = 5, and delays of 0 and 1 both give 2.
        int phase;  // the phase that delivers
    } cases[] = {{60, 32}, {0, 2}, {1, 2}, {2, 3}, {7, 5}};
    for (auto& c : cases) {
        Chip f;
        auto out = std::make_shared<FakeOutput>();
        out->delay = c.delay;
        f.dart.SetOutputPeripheral(kB, out);
        f.dart.ServiceIORQ_WR(dataPort(kB), 0x48);
        EXPECT_EQ(f.rr0(kB) & DARTObject::kTxEmpty, 0) << "delay " << c.delay;
        // Stops one phase short and then takes the last one alone, so both an early and a late
        // delivery fail.
        f.phases(c.phase - 1);
        EXPECT_TRUE(out->got.empty()) << "delay " << c.delay << ": not before phase " << c.phase;
        f.phases(1);
        EXPECT_EQ(out->got, std::vector<int>{0x48}) << "delay " << c.delay;
        EXPECT_NE(f.rr0(kB) & DARTObject::kTxEmpty, 0) << "delay " << c.delay;
        EXPECT_FALSE(f.dart.INTPending()) << "delay " << c.delay << ": Tx INT not enabled";
    }
}

// Follows the loop of a program that sends without interrupts. The first character must find Tx
// empty straight after the reset and the 28H, or the loop would wait for a delivery that nobody
// started.
TEST(DARTTransmit, APolledSenderSeesTheBufferEmptyAfterResetAndAfterEachByte) {
    Chip f;
    auto out = std::make_shared<FakeOutput>();
    out->delay = 4;
    f.dart.SetOutputPeripheral(kA, out);
    f.control(kA, {0x18, 0x28});
    const std::string text = "OK\r";
    for (char ch : text) {
        int polls = 0;
        // With the pointer at 0 these reads stay on RR0. A delay of 4 empties the buffer after 4
        // phases, and the limit of 100 polls turns a hang into a failure.
        while (!(f.readControl(kA) & DARTObject::kTxEmpty)) {
            f.phases(1);
            ASSERT_LT(++polls, 100) << "the buffer never empties";
        }
        f.dart.ServiceIORQ_WR(dataPort(kA), ch);
    }
    f.phases(10);
    EXPECT_EQ(out->got, (std::vector<int>{'O', 'K', '\r'}));
}

TEST(DARTTransmit, AByteWaitsForAnOutputPeripheralAndASecondWriteReplacesIt) {
    // No output is attached at first, and the delay count must stay at 0 through 200 phases. The
    // later peripheral therefore gets its full 32 phases, and receives only the second byte.
    Chip f;
    f.dart.ServiceIORQ_WR(dataPort(kA), 0x11);
    f.phases(200);
    EXPECT_EQ(f.rr0(kA) & DARTObject::kTxEmpty, 0) << "no peripheral: the byte waits";
    EXPECT_EQ(f.dart.TxDelayCount(kA), 0) << "its count unchanged";
    f.dart.ServiceIORQ_WR(dataPort(kA), 0x22);
    auto out = std::make_shared<FakeOutput>();
    f.dart.SetOutputPeripheral(kA, out);
    f.phases(32);
    EXPECT_EQ(out->got, std::vector<int>{0x22});
}

TEST(DARTTransmit, ADeliveryRequestsAnInterruptWhenTxIntIsEnabled) {
    Chip f;
    auto out = std::make_shared<FakeOutput>();
    out->delay = 0;
    f.dart.SetOutputPeripheral(kB, out);
    f.control(kB, {0x01, DARTObject::kTxIntEnable});
    f.dart.ServiceIORQ_WR(dataPort(kB), 1);
    // Two phases are the minimum, even for a delay of 0.
    f.phases(2);
    EXPECT_EQ(f.served(), std::vector<int>{kB});
}

// --- reception ---------------------------------------------------------------------

TEST(DARTReceive, ACharacterIsTakenOnlyWithRxEnabledAndTheDataReadClearsIt) {
    Chip f;
    // The interrupt mode is set on purpose: without it, the missing request would not prove that
    // the disabled receiver dropped the character.
    f.control(kA, {0x01, 0x18});  // Rx INT on all, but the receiver is off
    f.dart.Strobe(kA, 'q');
    EXPECT_EQ(f.rr0(kA), DARTObject::kTxEmpty);
    EXPECT_EQ(f.dart.RxTxValue(), 0);
    EXPECT_FALSE(f.dart.INTPending());

    f.control(kA, {0x03, DARTObject::kRxEnable});
    f.dart.Strobe(kA, 'q');
    EXPECT_EQ(f.rr0(kA), DARTObject::kTxEmpty | DARTObject::kRxAvailable);
    EXPECT_EQ(f.dart.RxTxValue(), 'q');
    EXPECT_EQ(f.dart.ServiceIORQ_RD(dataPort(kA)), 'q');
    EXPECT_EQ(f.rr0(kA), DARTObject::kTxEmpty);
    EXPECT_EQ(f.rr0(kB), DARTObject::kTxEmpty) << "channel B heard nothing";
}

// The byte to send and the byte received are held apart, so each comes out intact although they
// share one data port. RxTxValue is common to both directions and keeps the latest, here the
// strobe that followed the write.
TEST(DARTReceive, ACharacterReceivedWhileAByteWaitsLeavesThatByteAlone) {
    Chip f;
    auto out = std::make_shared<FakeOutput>();
    f.dart.SetOutputPeripheral(kA, out);
    f.control(kA, {0x03, DARTObject::kRxEnable});
    f.dart.ServiceIORQ_WR(dataPort(kA), 'T');
    f.dart.Strobe(kA, 'R');
    f.phases(32);
    EXPECT_EQ(out->got, std::vector<int>{'T'});
    EXPECT_EQ(f.dart.ServiceIORQ_RD(dataPort(kA)), 'R');
    EXPECT_EQ(f.dart.RxTxValue(), 'R') << "the label shows the later of the two";
}

TEST(DARTReceive, RxInterruptModesRequestAsWR1Says) {
    const struct {
        int wr1;
        int requests;  // for three characters
        const char* why;
    } cases[] = {
        {0x00, 0, "Rx INT disabled"},
        {0x08, 1, "on the first character only"},
        {0x10, 3, "on every character (parity affects vector)"},
        {0x18, 3, "on every character"},
        {0x02, 0, "Tx INT enable has nothing to do with receiving"},
    };
    for (auto& c : cases) {
        Chip f;
        f.control(kB, {0x03, DARTObject::kRxEnable, 0x01, c.wr1});
        std::vector<int> served;
        for (int ch : {'1', '2', '3'}) {
            f.dart.Strobe(kB, ch);
            // Serving after each character keeps the requests apart. Left until the end, several
            // characters on one channel could show as a single pending request.
            for (int channel : f.served()) served.push_back(channel);
        }
        // Parentheses make this c.requests copies of kB, and an empty list for 0. Braces would
        // make a list of those two numbers.
        EXPECT_EQ(served, std::vector<int>(c.requests, kB)) << c.why;
    }
}

TEST(DARTReceive, FirstCharacterModeRearmsAfterIntOnNextRxAndChannelReset) {
    Chip f;
    f.control(kA, {0x03, DARTObject::kRxEnable, 0x01, 0x08});
    // The steps run in order on one Chip, and each starts from the arming that the step before
    // left. The last one writes WR3 and WR1 again because the channel reset has cleared them.
    const struct {
        std::vector<int> control;  // written before the two characters
        int requests;
        const char* why;
    } steps[] = {
        {{}, 1, "armed by the reset: the first of two characters"},
        {{}, 0, "disarmed"},
        {{0x20}, 1, "INT on next Rx arms it again"},
        {{0x18, 0x03, DARTObject::kRxEnable, 0x01, 0x08}, 1, "and so does a channel reset"},
    };
    for (auto& step : steps) {
        for (int b : step.control) f.control(kA, {b});
        int requests = 0;
        for (int ch : {1, 2}) {
            f.dart.Strobe(kA, ch);
            requests += static_cast<int>(f.served().size());
        }
        EXPECT_EQ(requests, step.requests) << step.why;
    }
}

TEST(DARTReceive, AnInputPeripheralStrobesIntoItsChannelWhileTheDARTLives) {
    // Held outside the inner block so that the keyboard outlives the DART, whose destruction must
    // end the connection.
    auto keyboard = std::make_shared<KeyboardPeripheral>();
    {
        Chip f;
        f.control(kB, {0x03, DARTObject::kRxEnable});
        f.dart.SetInputPeripheral(kB, keyboard);
        keyboard->KeyPressed('k');
        EXPECT_EQ(f.dart.ServiceIORQ_RD(dataPort(kB)), 'k');
        EXPECT_EQ(f.rr0(kA), DARTObject::kTxEmpty) << "channel A heard nothing";
    }
    keyboard->KeyPressed('z');  // the DART has gone: nothing happens
    EXPECT_FALSE(keyboard->device().connected());
}

TEST(DARTReceive, AStrobeForNoChannelIsIgnored) {
    Chip f;
    // Both receivers are enabled, so a strobe wrongly led to either channel would show up as Rx
    // available.
    f.control(kA, {0x03, 0x01});
    f.control(kB, {0x03, 0x01});
    f.dart.Strobe(2, 'x');
    f.dart.Strobe(-1, 'x');
    EXPECT_EQ(f.rr0(kA), DARTObject::kTxEmpty);
    EXPECT_EQ(f.rr0(kB), DARTObject::kTxEmpty);
}

// --- the status vector ---------------------------------------------------------------

TEST(DARTStatusVector, BitsThreeToOneNameTheServedChannelAndItsCondition) {
    const struct {
        int vector;
        bool statusAffectsVector;
        bool aServed, bServed;
        int rr0;  // of the channel under service
        int expected;
        const char* why;
    } cases[] = {
        {0x40, true, true, false, 0x05, 0x4C, "channel A receive"},
        {0x40, true, false, true, 0x04, 0x40, "channel B transmit"},
        {0x40, true, false, true, 0x05, 0x44, "channel B receive wins over transmit"},
        {0x40, true, true, false, 0x04, 0x48, "channel A transmit"},
        {0x40, true, true, false, 0x08, 0x4A, "channel A external/status (DCD)"},
        {0x40, true, true, false, 0x00, 0x48, "no condition reads as transmit"},
        {0x40, false, true, false, 0x05, 0x40, "status does not affect the vector"},
        {0x40, true, false, false, 0x05, 0x40, "nothing under service"},
        {0x5E, true, true, false, 0x01, 0x5C, "bits 3..1 of the vector are replaced"},
        {0x5E, false, true, false, 0x01, 0x5E, "the vector as written, bit 0 aside"},
    };
    for (auto& c : cases) {
        Chip f;
        f.dart.SetInterruptVector(c.vector);
        // The switch sits in WR1 of channel B even when channel A is the one served.
        if (c.statusAffectsVector) f.control(kB, {0x01, DARTObject::kStatusAffectsVector});
        f.dart.SetRegister(DARTObject::kRR0, c.aServed ? kA : kB, c.rr0);
        EXPECT_EQ(f.dart.StatusVector(c.aServed, c.bServed), c.expected) << c.why;
    }
}

// RR0 of channel A shows a received character, so if its own WR1 bit counted the result would be
// 4CH.
TEST(DARTStatusVector, OnlyChannelBsStatusAffectsVectorCounts) {
    Chip f;
    f.dart.SetInterruptVector(0x40);
    f.control(kA, {0x01, DARTObject::kStatusAffectsVector});
    f.dart.SetRegister(DARTObject::kRR0, kA, 0x05);
    EXPECT_EQ(f.dart.StatusVector(true, false), 0x40);
}

// The two channels get different conditions so that the answer tells them apart: A receive gives
// 4CH, while B transmit would give 40H.
TEST(DARTStatusVector, WithBothUnderServiceChannelAIsDescribed) {
    Chip f;
    f.dart.SetInterruptVector(0x40);
    f.control(kB, {0x01, DARTObject::kStatusAffectsVector});
    f.dart.SetRegister(DARTObject::kRR0, kA, 0x05);
    f.dart.SetRegister(DARTObject::kRR0, kB, 0x04);
    EXPECT_EQ(f.dart.StatusVector(true, true), 0x4C);
}

TEST(DARTInterrupt, TheAcknowledgeReturnsTheStatusOfTheChannelItServes) {
    Chip f;
    auto out = std::make_shared<FakeOutput>();
    out->delay = 0;
    f.dart.SetOutputPeripheral(kB, out);
    // 1EH is 18H for Rx INT on all, 04H for status affects vector and 02H for Tx INT enable. The
    // 40H before it goes to WR2, which exists on this channel alone.
    f.control(kB, {0x02, 0x40, 0x03, DARTObject::kRxEnable, 0x01, 0x1E});  // all Rx, Tx, status
    f.control(kA, {0x03, DARTObject::kRxEnable, 0x01, 0x18});
    f.dart.Strobe(kA, 'a');
    EXPECT_TRUE(f.dart.INTLed(0));
    EXPECT_EQ(f.dart.DeviceVector(), 0x4C) << "channel A receive";
    EXPECT_FALSE(f.dart.INTLed(0)) << "the LED is out from the acknowledge";
    f.dart.ReleaseINT();

    f.dart.ServiceIORQ_WR(dataPort(kB), 'b');
    f.phases(2);
    EXPECT_EQ(f.dart.DeviceVector(), 0x40) << "channel B transmit";
    f.dart.ReleaseINT();

    // B is strobed before A on purpose: the order of service follows the channel, not the time of
    // the request. B then has both Rx available and Tx empty, and receive wins, so its vector is
    // 44H.
    f.dart.Strobe(kB, 'c');
    f.dart.Strobe(kA, 'd');
    EXPECT_EQ(f.dart.DeviceVector(), 0x4C) << "channel A first, above B";
    f.dart.ReleaseINT();
    EXPECT_TRUE(f.dart.INTPending()) << "B still waits";
    EXPECT_EQ(f.dart.DeviceVector(), 0x44) << "then channel B receive";
    f.dart.ReleaseINT();
    EXPECT_FALSE(f.dart.INTPending());
    EXPECT_FALSE(f.dart.INTUnderService());
}

TEST(DARTInterrupt, ResetDropsRequestsAndServiceButKeepsTheVector) {
    Chip f;
    f.control(kB, {0x02, 0x60});
    f.control(kA, {0x03, DARTObject::kRxEnable, 0x01, 0x18});
    f.dart.Strobe(kA, 'a');
    f.dart.DeviceVector();
    // The first character is under service and this one is pending, so the reset has both states
    // to drop at once. The vector was written through WR2 but survives, unlike WR1.
    f.dart.Strobe(kA, 'b');
    f.dart.Reset();
    EXPECT_FALSE(f.dart.INTPending());
    EXPECT_FALSE(f.dart.INTUnderService());
    EXPECT_FALSE(f.dart.UnitINTPending(kA));
    EXPECT_FALSE(f.dart.INTLed(0));
    EXPECT_TRUE(f.dart.IEI());
    EXPECT_TRUE(f.dart.IEO());
    EXPECT_EQ(f.dart.InterruptVector(), 0x60);
    EXPECT_EQ(f.wr(kA, DARTObject::kWR1), 0);
}

// --- the view ------------------------------------------------------------------------

struct CountingView : DARTView {
    std::vector<std::pair<int, int>> registers;
    int vectors = 0;
    int values = 0;
    void RegisterChanged(int channel, int index) override {
        registers.emplace_back(channel, index);
    }
    void InterruptVectorChanged() override { ++vectors; }
    void RxTxValueChanged() override { ++values; }
};

TEST(DARTView, EveryStoreIsTold) {
    Chip f;
    CountingView view;
    // Attached after Chip has loaded and reset the DART, so those earlier stores are not counted.
    // The channel reset then stores values that the registers already hold, and the view must
    // still hear of each one.
    f.dart.attachView(&view);
    f.dart.ChannelReset(kB);
    ASSERT_EQ(view.registers.size(), 7u) << "each of the seven registers of channel B";
    for (int k = 0; k < 7; ++k) EXPECT_EQ(view.registers[k], std::make_pair(kB, k));
    EXPECT_EQ(view.values, 1);
    // The first byte only moves the pointer. The second reaches the vector, hence one change and
    // not two.
    f.control(kB, {0x02, 0x10});
    EXPECT_EQ(view.vectors, 1);
    f.dart.ServiceIORQ_WR(dataPort(kA), 5);
    EXPECT_EQ(view.values, 2);
}

}  // namespace
}  // namespace corvalis
