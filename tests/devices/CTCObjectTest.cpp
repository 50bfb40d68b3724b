#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Machine.h"
#include "devices/CTCObject.h"

namespace corvalis {
namespace {

using State = CTCObject::ChannelState;

// A CTC opened on a machine of its own, alone in the daisy chain. Its
// requests are acknowledged and released as they come, the channel read
// back from the vector, so requests holds the channel of every interrupt in
// the order of service (channel 0 first among those of one moment).
struct ChipFixture {
    static constexpr int kVector = 0x40;

    std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    std::shared_ptr<CTCObject> device = load(*machine);
    CTCObject& chip = *device;
    std::vector<int> requests;

    static std::shared_ptr<CTCObject> load(Machine& m) {
        auto ctc = std::make_shared<CTCObject>(m);
        ctc->Load();
        ctc->SetInterruptVector(kVector);
        return ctc;
    }
    void serve() {
        while (chip.INTPending()) {
            requests.push_back((chip.DeviceVector() - kVector) / 2);
            chip.ReleaseINT();
        }
    }

    // One clock phase, as the clock step sends it.
    void phase() {
        chip.ClockTick(2);
        serve();
    }
    // The phases, counted from 1, at which the channel's ZC/T0 LED came on
    // during the next count phases.
    std::vector<int> zeroCountPhases(int channel, int count) {
        std::vector<int> at;
        for (int k = 1; k <= count; ++k) {
            phase();
            if (chip.ZeroCountLed(channel) && chip.DownCounter(channel) == 0) at.push_back(k);
        }
        return at;
    }
    // The pulses, counted from 1, after which the channel had a zero count.
    std::vector<int> zeroCountPulses(int channel, int count) {
        std::vector<int> at;
        for (int k = 1; k <= count; ++k) {
            const auto before = requests.size();
            chip.PulseClkTrg(channel);
            serve();
            if (requests.size() != before) at.push_back(k);
        }
        return at;
    }
};

TEST(CTCObject, TimerPeriods) {
    // Control word 07H (reset, constant follows, timer, prescaler 16) or
    // 27H (prescaler 256), then the constant: the first zero count comes N x P
    // ticks later, N x P / 2 phases, and recurs at that period.
    const struct {
        int word, constant, period;
        const char* why;
    } cases[] = {
        {0x07, 0x0A, 80, "prescaler 16: 10 x 16 ticks"},
        {0x07, 0x01, 8, "the shortest period"},
        {0x07, 0xFF, 2040, "the largest byte"},
        {0x07, 0x00, 2048, "a constant of 0 counts 256"},
        {0x27, 0x01, 128, "prescaler 256"},
        {0x27, 0x03, 384, "prescaler 256, three steps"},
        {0x27, 0x00, 32768, "prescaler 256, 256 steps"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.chip.ServiceIORQ_WR(0, c.word);
        f.chip.ServiceIORQ_WR(0, c.constant);
        const auto at = f.zeroCountPhases(0, 3 * c.period);
        EXPECT_EQ(at, (std::vector<int>{c.period, 2 * c.period, 3 * c.period}))
            << "word " << c.word << ", constant " << c.constant << ": " << c.why;
    }
}

TEST(CTCObject, TimerStartsAtOnceAndLoadsAtTheFirstPhase) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(0, 0x07);
    EXPECT_EQ(f.chip.State(0), State::Reset);
    f.chip.ServiceIORQ_WR(0, 0x0A);
    EXPECT_EQ(f.chip.State(0), State::Running);
    EXPECT_EQ(f.chip.ControlWord(0), 0x00) << "bits 1 and 2 are cleared in the stored word";
    EXPECT_EQ(f.chip.TimeConstant(0), 0x0A);
    EXPECT_EQ(f.chip.DownCounter(0), 0);
    f.phase();
    EXPECT_EQ(f.chip.DownCounter(0), 0x0A);
    EXPECT_FALSE(f.chip.ZeroCountLed(0));
    EXPECT_TRUE(f.requests.empty()) << "interrupts are not enabled";
}

TEST(CTCObject, TriggeredTimerWaitsForAPulseThatItDoesNotCount) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(1, 0x0F);
    f.chip.ServiceIORQ_WR(1, 0x0A);
    EXPECT_EQ(f.chip.State(1), State::Pulse);
    for (int k = 0; k < 200; ++k) f.phase();
    EXPECT_EQ(f.chip.DownCounter(1), 0) << "nothing counts before the pulse";
    f.chip.PulseClkTrg(1);
    EXPECT_EQ(f.chip.State(1), State::Running);
    EXPECT_EQ(f.chip.DownCounter(1), 0) << "the starting pulse loads nothing";
    EXPECT_EQ(f.zeroCountPhases(1, 160), (std::vector<int>{80, 160}));
}

TEST(CTCObject, CounterZeroCountEveryNPulses) {
    // Control word 47H (counter mode, reset, constant follows), then N: the
    // constant is loaded as the channel starts and again at each zero count.
    const struct {
        int constant;
        std::vector<int> zeroCounts;
        const char* why;
    } cases[] = {
        {3, {3, 6, 9}, "every third pulse"},
        {1, {1, 2, 3}, "every pulse"},
        {0, {256, 512}, "a constant of 0 counts 256"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.chip.ServiceIORQ_WR(2, 0xC7);  // with interrupts, to see each zero count
        f.chip.ServiceIORQ_WR(2, c.constant);
        EXPECT_EQ(f.chip.DownCounter(2), c.constant) << "loaded at the start: " << c.why;
        const int pulses = c.zeroCounts.back();
        EXPECT_EQ(f.zeroCountPulses(2, pulses), c.zeroCounts) << "constant " << c.constant;
        EXPECT_EQ(f.requests, std::vector<int>(c.zeroCounts.size(), 2));
    }
}

TEST(CTCObject, CounterShowsItsCountAndKeepsTheLampUntilTheNextPulse) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(0, 0x47);
    f.chip.ServiceIORQ_WR(0, 3);
    const struct {
        int counter;
        bool lamp;
    } after[] = {{2, false}, {1, false}, {3, true}, {2, false}};
    int pulse = 0;
    for (const auto& a : after) {
        f.chip.PulseClkTrg(0);
        ++pulse;
        EXPECT_EQ(f.chip.DownCounter(0), a.counter) << "pulse " << pulse;
        EXPECT_EQ(f.chip.ZeroCountLed(0), a.lamp) << "pulse " << pulse;
    }
    for (int k = 0; k < 100; ++k) f.phase();
    EXPECT_EQ(f.chip.DownCounter(0), 2) << "a counter ignores the clock";
}

TEST(CTCObject, TriggerBitConcernsTimerModeOnly) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(0, 0x4F);  // counter mode with the trigger bit
    f.chip.ServiceIORQ_WR(0, 2);
    EXPECT_EQ(f.chip.State(0), State::Running);
    EXPECT_EQ(f.chip.DownCounter(0), 2);
    f.chip.PulseClkTrg(0);
    EXPECT_EQ(f.chip.DownCounter(0), 1) << "the first pulse counts";
}

TEST(CTCObject, StoringAControlWordIsNotAPulse) {
    const struct {
        int setup, constant, word;
        State state;
        int counter;
        const char* why;
    } cases[] = {
        {0x47, 3, 0x41, State::Running, 3, "a running counter is not counted down"},
        {0x0F, 5, 0x09, State::Pulse, 0, "a waiting timer is not started"},
        {0x47, 3, 0x51, State::Running, 3, "nor when the edge bit changes"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.chip.ServiceIORQ_WR(0, c.setup);
        f.chip.ServiceIORQ_WR(0, c.constant);
        f.chip.ServiceIORQ_WR(0, c.word);
        EXPECT_EQ(f.chip.State(0), c.state) << c.why;
        EXPECT_EQ(f.chip.DownCounter(0), c.counter) << c.why;
        EXPECT_EQ(f.chip.ControlWord(0), c.word & 0xFE) << c.why;
    }
}

TEST(CTCObject, CascadePulsesTheNextChannelInTheSameTick) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(0, 0x07);  // timer, prescaler 16
    f.chip.ServiceIORQ_WR(0, 2);     // zero count every 16 phases
    f.chip.ServiceIORQ_WR(1, 0xC7);  // counter with interrupts
    f.chip.ServiceIORQ_WR(1, 3);
    f.chip.SetCascadeLink(0, true);
    std::vector<int> at;
    for (int k = 1; k <= 96; ++k) {
        const auto before = f.requests.size();
        f.phase();
        if (f.requests.size() != before) at.push_back(k);
    }
    EXPECT_EQ(at, (std::vector<int>{48, 96})) << "every third zero count of channel 0";
}

TEST(CTCObject, CascadeRunsDownTheLinksAndStopsAtAnUnlinkedOne) {
    ChipFixture f;
    for (int n = 0; n < 4; ++n) {
        f.chip.ServiceIORQ_WR(n, 0xC7);
        f.chip.ServiceIORQ_WR(n, 2);
    }
    f.chip.SetCascadeLink(0, true);
    f.chip.SetCascadeLink(1, true);
    for (int k = 0; k < 8; ++k) {
        f.chip.PulseClkTrg(0);
        f.serve();
    }
    EXPECT_EQ(f.requests, (std::vector<int>{0, 0, 1, 0, 0, 1, 2}))
        << "1 counts 0's zero counts, 2 counts 1's; 2 to 3 is unlinked";
    EXPECT_EQ(f.chip.DownCounter(3), 2);
}

TEST(CTCObject, CascadeStartsAWaitingTimer) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(0, 0x47);
    f.chip.ServiceIORQ_WR(0, 1);
    f.chip.ServiceIORQ_WR(1, 0x0F);
    f.chip.ServiceIORQ_WR(1, 1);
    f.chip.SetCascadeLink(0, true);
    EXPECT_EQ(f.chip.State(1), State::Pulse);
    f.chip.PulseClkTrg(0);
    EXPECT_EQ(f.chip.State(1), State::Running);
}

TEST(CTCObject, PortWrites) {
    // A byte goes to the port's channel (port AND 3): the constant when the
    // channel waits for one, else a vector (bit 0 clear) or a control word.
    const struct {
        int port, value;
        int vector, word3;
        const char* why;
    } cases[] = {
        {0x83, 0x20, 0x20, 0x02, "a vector on channel 3's port"},
        {0x80, 0xFE, 0xF8, 0x02, "a vector keeps bits 7 to 3"},
        {0x87, 0x85, ChipFixture::kVector, 0x84, "a control word, stored without bit 0"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.chip.ServiceIORQ_WR(c.port, c.value);
        EXPECT_EQ(f.chip.InterruptVector(), c.vector) << c.why;
        EXPECT_EQ(f.chip.ControlWord(3), c.word3) << c.why;
    }
}

TEST(CTCObject, ChannelVectorCarriesTheChannelNumber) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(1, 0x20);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(f.chip.ChannelVector(n), 0x20 + 2 * n) << n;
}

TEST(CTCObject, ReadGivesTheDownCounterAndChangesNothing) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(2, 0x47);
    f.chip.ServiceIORQ_WR(2, 0x99);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.chip.ServiceIORQ_RD(0x42), 0x99);
    EXPECT_EQ(f.chip.ServiceIORQ_RD(0x41), 0);
}

TEST(CTCObject, NewConstantOnARunningChannelWaitsForTheReload) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(0, 0x47);
    f.chip.ServiceIORQ_WR(0, 2);
    f.chip.ServiceIORQ_WR(0, 0x45);  // continue, a constant follows
    f.chip.ServiceIORQ_WR(0, 5);
    EXPECT_EQ(f.chip.State(0), State::Running);
    EXPECT_EQ(f.chip.ControlWord(0), 0x40);
    EXPECT_EQ(f.chip.DownCounter(0), 2);
    f.chip.PulseClkTrg(0);
    f.chip.PulseClkTrg(0);
    EXPECT_EQ(f.chip.DownCounter(0), 5) << "the zero count reloads the new constant";
}

TEST(CTCObject, ChannelResetStopsAndClears) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(0, 0x87);
    f.chip.ServiceIORQ_WR(0, 1);
    for (int k = 0; k < 8; ++k) f.phase();
    ASSERT_TRUE(f.chip.ZeroCountLed(0));
    f.chip.ServiceIORQ_WR(0, 0x03);
    EXPECT_EQ(f.chip.State(0), State::Reset);
    EXPECT_EQ(f.chip.TimeConstant(0), 0);
    EXPECT_EQ(f.chip.DownCounter(0), 0);
    EXPECT_FALSE(f.chip.ZeroCountLed(0));
    const auto requests = f.requests.size();
    for (int k = 0; k < 100; ++k) f.phase();
    EXPECT_EQ(f.requests.size(), requests) << "a reset channel counts nothing";
}

TEST(CTCObject, ResetKeepsLinksAndPrescalers) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(0, 0x20);
    f.chip.ServiceIORQ_WR(0, 0x07);
    f.chip.ServiceIORQ_WR(0, 4);
    for (int k = 0; k < 5; ++k) f.phase();
    f.chip.SetCascadeLink(2, true);
    const int32_t prescaler = f.chip.PrescalerCount(0);
    f.chip.Reset();
    EXPECT_EQ(f.chip.InterruptVector(), 0);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(f.chip.ControlWord(n), 0x02) << n;
        EXPECT_EQ(f.chip.State(n), State::Reset) << n;
        EXPECT_EQ(f.chip.DownCounter(n), 0) << n;
        EXPECT_EQ(f.chip.TimeConstant(n), 0) << n;
    }
    EXPECT_TRUE(f.chip.CascadeLink(2));
    EXPECT_EQ(f.chip.PrescalerCount(0), prescaler);
}

TEST(CTCObject, PrescalerRemainderDrainsOneStepATick) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(0, 0x27);  // prescaler 256
    f.chip.ServiceIORQ_WR(0, 0x80);
    for (int k = 0; k < 101; ++k) f.phase();  // 1 load + 200 ticks left over
    ASSERT_EQ(f.chip.DownCounter(0), 0x80);
    ASSERT_EQ(f.chip.PrescalerCount(0), 202);
    f.chip.ServiceIORQ_WR(0, 0x01);  // prescaler 16, running on
    for (int k = 1; k <= 3; ++k) {
        f.phase();
        EXPECT_EQ(f.chip.DownCounter(0), 0x80 - k) << "phase " << k;
    }
}

TEST(CTCObject, TypedDownCounter) {
    const struct {
        int value, counter;
        bool zeroCount;
        const char* why;
    } cases[] = {
        {0x105, 0x05, false, "kept to a byte"},
        {0x100, 0x00, true, "0 is a zero count"},
        {-1, 0x00, false, "-1 clears without a zero count"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.chip.SetControlWord(0, 0x80);
        f.chip.SetDownCounter(0, c.value);
        f.serve();
        EXPECT_EQ(f.chip.DownCounter(0), c.counter) << c.why;
        EXPECT_EQ(f.chip.ZeroCountLed(0), c.zeroCount) << c.why;
        EXPECT_EQ(f.requests.size(), c.zeroCount ? 1u : 0u) << c.why;
    }
}

TEST(CTCObject, TypedTimeConstant) {
    const struct {
        int word, value;
        State state;
        int constant;
        const char* why;
    } cases[] = {
        {0x47, 0x1FF, State::Running, 0xFF, "while one is expected: the processor's write"},
        {0x43, 0x12, State::Reset, 0x12, "otherwise stored alone"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.chip.ServiceIORQ_WR(0, c.word);
        f.chip.EnterTimeConstant(0, c.value);
        EXPECT_EQ(f.chip.State(0), c.state) << c.why;
        EXPECT_EQ(f.chip.TimeConstant(0), c.constant) << c.why;
    }
}

TEST(CTCObject, ARequestOutlivesAChannelResetAndKeepsItsVector) {
    const struct {
        int word;
        const char* why;
    } cases[] = {
        {0x03, "a channel reset"},
        {0x01, "interrupts disabled afterwards"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.chip.ServiceIORQ_WR(2, 0xC7);
        f.chip.ServiceIORQ_WR(2, 1);
        f.chip.PulseClkTrg(2);
        ASSERT_TRUE(f.chip.INTPending());
        f.chip.ServiceIORQ_WR(2, c.word);
        EXPECT_TRUE(f.chip.INTPending()) << c.why;
        EXPECT_TRUE(f.chip.INTLed(2)) << c.why;
        EXPECT_EQ(f.chip.DeviceVector(), ChipFixture::kVector + 4) << c.why;
        EXPECT_FALSE(f.chip.INTLed(2)) << "the acknowledge puts the LED out: " << c.why;
    }
}

TEST(CTCObject, ResetClearsRequestsAndTheProcessorsRequestWithThem) {
    ChipFixture f;
    f.chip.ServiceIORQ_WR(1, 0xC7);
    f.chip.ServiceIORQ_WR(1, 1);
    f.chip.PulseClkTrg(1);
    ASSERT_TRUE(f.machine->regs.INTPending());
    f.chip.Reset();
    EXPECT_FALSE(f.chip.INTPending());
    EXPECT_FALSE(f.chip.UnitINTPending(1));
    EXPECT_FALSE(f.chip.INTLed(1));
    EXPECT_TRUE(f.chip.IEO());
    EXPECT_FALSE(f.machine->regs.INTPending()) << "no device is left to acknowledge";
}

TEST(CTCObject, TypedEntriesByKey) {
    const struct {
        const char* key;
        const char* text;
        int vector, constant, counter;
        const char* why;
    } cases[] = {
        {"intvect", "FF", 0xF8, 0, 0, "the vector keeps bits 7 to 3"},
        {"tcw2", "1AB", ChipFixture::kVector, 0xAB, 0, "a constant keeps 8 bits"},
        {"dcv2", "FFFF", ChipFixture::kVector, 0, 0xFF, "so does the counter"},
        {"dcv4", "12", ChipFixture::kVector, 0, 0, "there is no channel 4"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.chip.OpenEntry(c.key);
        f.chip.EnterValue(c.text);
        EXPECT_EQ(f.chip.InterruptVector(), c.vector) << c.key << " " << c.text << ": " << c.why;
        EXPECT_EQ(f.chip.TimeConstant(2), c.constant) << c.key << " " << c.text << ": " << c.why;
        EXPECT_EQ(f.chip.DownCounter(2), c.counter) << c.key << " " << c.text << ": " << c.why;
    }
}

}  // namespace
}  // namespace corvalis
