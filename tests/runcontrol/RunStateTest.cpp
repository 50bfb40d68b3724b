#include <gtest/gtest.h>

#include "core/Machine.h"
#include "core/RunningAssembly.h"
#include "runcontrol/RunView.h"

namespace corvalis {
namespace {

// Counts what the run control asks the window to show again.
struct CountingView : RunView {
    int timer = 0, singleStep = 0, focus = 0, speed = 0, caption = 0, breaks = 0;
    void TimerChanged() override { ++timer; }
    void SingleStepChanged(bool takeFocus) override {
        ++singleStep;
        // The bool adds 0 or 1, so focus counts just those calls that also ask for the keyboard
        // focus.
        focus += takeFocus;
    }
    void SpeedChanged() override { ++speed; }
    void CurrentInstructionChanged() override { ++caption; }
    void BreakBeforeChanged() override { ++breaks; }
};

// The timer, Single step and bus acknowledge as the window would show them.
struct RunState {
    bool timer;
    // Still meaningful while the timer is off: it holds the last interval set, such as 960 after
    // position 24.
    int interval;
    bool singleStep;
    bool busack;
};

RunState stateOf(const Machine& m) {
    return {m.run.TimerEnabled(), m.run.TimerInterval(), m.run.SingleStepEnabled(), m.Busack()};
}

// Uses EXPECT rather than ASSERT, so one wrong field does not hide the others. The why text tells
// which call failed, since every failure is reported from inside this helper.
void expectState(const Machine& m, RunState want, const char* why) {
    const RunState got = stateOf(m);
    EXPECT_EQ(got.timer, want.timer) << why;
    EXPECT_EQ(got.interval, want.interval) << why;
    EXPECT_EQ(got.singleStep, want.singleStep) << why;
    EXPECT_EQ(got.busack, want.busack) << why;
}

TEST(RunState, PowerOnHoldsTheProcessorWithEverythingZero) {
    Machine m;
    // Nonzero values go in first, so the zeros found afterwards show that PowerOn clears them and
    // not merely that a new Machine starts that way.
    m.regs.SetRegA(0x12);
    m.regs.SetRegSP(0x8000);
    m.regs.SetIFF2(true);
    m.regs.SetINTPending(true);
    m.run.NMI_Click();
    m.run.PowerOn();
    EXPECT_TRUE(m.frame.RegisterFormVisible);
    expectState(m, {false, 1, false, true}, "held after power-on");
    EXPECT_EQ(m.run.Speed(), 0);
    EXPECT_EQ(m.run.CurrentInstruction(), "<Unknown>");
    EXPECT_TRUE(m.run.FetchPhase());
    EXPECT_EQ(m.regs.A(), 0);
    EXPECT_EQ(m.regs.SP(), 0);
    EXPECT_FALSE(m.regs.IFF2());
    EXPECT_FALSE(m.regs.lamp(Lamp::NMI));
    EXPECT_TRUE(m.regs.INTPending()) << "power-on leaves the request latch";
    EXPECT_TRUE(m.run.NMIPending()) << "and the NMI latch";
}

TEST(RunState, SpeedPositionsGiveTheTimerInterval) {
    const struct {
        int position;
        bool timer;
        int interval;
        bool singleStep;
    } cases[] = {
        {0, true, 1, false},    {1, true, 40, false},
        {24, true, 960, false}, {25, false, 960, true},  // stopped keeps the last interval
        {-3, true, 1, false},                            // clamped to 0
    };
    Machine m;
    m.run.PowerOn();
    m.run.Reset_Click();
    // The rows share one machine and their order matters: position 25 expects 960 because the row
    // before it set 24 * 40 = 960. Position 0 would give 0 by that rule, but the interval is 1
    // instead.
    for (auto& c : cases) {
        m.run.SetSpeed(c.position);
        EXPECT_EQ(m.run.TimerEnabled(), c.timer) << c.position;
        EXPECT_EQ(m.run.TimerInterval(), c.interval) << c.position;
        EXPECT_EQ(m.run.SingleStepEnabled(), c.singleStep) << c.position;
    }
}

TEST(RunState, SpeedWhileTheBusIsGrantedSetsTheTimerButTicksRunNothing) {
    Machine m;
    m.run.PowerOn();
    m.run.SetSpeed(3);
    expectState(m, {true, 120, false, true}, "timer on though held");
    // A tick that ran would fetch the NOP at 0000H, turning FetchPhase false and moving PC to 1,
    // so these two checks show that nothing ran.
    m.run.TimerTick();
    EXPECT_TRUE(m.run.FetchPhase()) << "no phase while BUSACK is on";
    EXPECT_EQ(m.regs.PC(), 0);
    // Single step needs both conditions, a stopped slider and a released bus; here just the first
    // is met.
    m.run.SetSpeed(25);
    expectState(m, {false, 120, false, true}, "stopped and held: Single step stays off");
}

TEST(RunState, ResetReleasesTheBusAndRunsOrWaitsAsTheSliderSays) {
    Machine m;
    m.run.PowerOn();
    m.run.Reset_Click();
    expectState(m, {true, 1, false, false}, "slider at 0: a run starts at once");

    // Powering on again grants the bus and puts speed and interval back to 0 and 1. Position 25
    // leaves the interval alone, hence the 1 expected below.
    m.run.PowerOn();
    m.run.SetSpeed(25);
    m.run.Reset_Click();
    expectState(m, {false, 1, true, false}, "slider at 25: Single step waits");
}

TEST(RunState, ResetClearsTheLinesAndKeepsTheRest) {
    Machine m;
    m.run.PowerOn();
    m.regs.SetRegPC(0x1234);
    m.regs.SetRegR(0x55);
    m.regs.SetRegI(0x20);
    m.regs.SetRegHL(0xBEEF);
    m.regs.SetIFF1(true);
    m.regs.SetIFF2(true);
    m.regs.SetIMFa(true);
    m.regs.SetIMFb(true);
    m.regs.SetINTPending(true);
    m.regs.setLamp(Lamp::Halt, true);
    m.run.NMI_Click();
    m.run.ToggleBreakBefore(BreakOption::OUT);
    m.run.Reset_Click();
    EXPECT_EQ(m.regs.PC(), 0);
    EXPECT_EQ(m.regs.R(), 0);
    EXPECT_EQ(m.regs.I(), 0);
    EXPECT_EQ(m.regs.HL(), 0xBEEF);
    EXPECT_FALSE(m.regs.IFF1() || m.regs.IFF2() || m.regs.IMFa() || m.regs.IMFb());
    EXPECT_FALSE(m.regs.INTPending());
    EXPECT_FALSE(m.run.NMIPending());
    for (Lamp lamp : {Lamp::Halt, Lamp::INT, Lamp::NMI, Lamp::M1, Lamp::Busack}) {
        EXPECT_FALSE(m.regs.lamp(lamp)) << static_cast<int>(lamp);
    }
    EXPECT_TRUE(m.run.BreakBefore(BreakOption::OUT)) << "Reset leaves the Tools items";
    EXPECT_EQ(m.run.CurrentInstruction(), "<Unknown>");
}

TEST(RunState, SetBusackStopsAndResumesTheRun) {
    Machine m;
    m.run.PowerOn();
    m.run.Reset_Click();
    // Position 2 gives 2 * 40 = 80, a value that differs from the starting interval, so the checks
    // can tell that it survives the grant.
    m.run.SetSpeed(2);
    m.SetBusack(true);
    expectState(m, {false, 80, false, true}, "granted: timer off, Single step off");
    m.SetBusack(false);
    expectState(m, {true, 80, false, false}, "released: timer back with its interval");
    m.run.SetSpeed(25);
    m.SetBusack(true);
    m.SetBusack(false);
    expectState(m, {false, 80, true, false}, "released while stopped: Single step");
}

TEST(RunState, BusRequestTogglesTheGrant) {
    Machine m;
    m.run.PowerOn();
    m.run.SetSpeed(25);
    // The grant from PowerOn is still in force, so the first click releases the bus and the second
    // grants it again.
    m.run.BusRequest_Click();
    expectState(m, {false, 1, true, false}, "released at 25: Single step, no timer");
    m.run.BusRequest_Click();
    expectState(m, {false, 1, false, true}, "granted again");
}

TEST(RunState, TimerSwitchesItselfOffWhenTheWindowIsGone) {
    Machine m;
    m.run.PowerOn();
    m.run.Reset_Click();
    ASSERT_TRUE(m.run.TimerEnabled());
    // Only the flag is cleared here, with no window involved; the tick itself must notice it and
    // turn the timer off.
    m.frame.RegisterFormVisible = false;
    m.run.TimerTick();
    EXPECT_FALSE(m.run.TimerEnabled());
    EXPECT_TRUE(m.run.FetchPhase()) << "the tick ran no phase";
}

TEST(RunState, ARunWaitsWhileAnAssemblyWritesRamAndGoesOnAfter) {
    Machine m;
    m.run.PowerOn();
    m.ram.poke(0, 0x3C);  // INC A
    m.run.Reset_Click();
    {
        const RunningAssembly assembly(m.frame, nullptr);
        for (int k = 0; k < 4; ++k) m.run.TimerTick();
        EXPECT_TRUE(m.run.FetchPhase()) << "no phase ran";
        EXPECT_EQ(m.regs.PC(), 0);
        EXPECT_TRUE(m.run.TimerEnabled()) << "the run is only waiting";
    }
    m.run.TimerTick();
    m.run.TimerTick();
    EXPECT_EQ(m.regs.A(), 1);
    EXPECT_EQ(m.regs.PC(), 1);
}

TEST(RunState, BreakBeforeItemsToggleIndependently) {
    Machine m;
    CountingView view;
    m.run.attachView(&view);
    m.run.ToggleBreakBefore(BreakOption::IN);
    m.run.ToggleBreakBefore(BreakOption::RAMWrite);
    // The second toggle of IN switches it off again, while RAMWrite, toggled once between the two,
    // stays on. All three toggles reach the view, including the one that switches off.
    m.run.ToggleBreakBefore(BreakOption::IN);
    EXPECT_FALSE(m.run.BreakBefore(BreakOption::IN));
    EXPECT_FALSE(m.run.BreakBefore(BreakOption::OUT));
    EXPECT_TRUE(m.run.BreakBefore(BreakOption::RAMWrite));
    EXPECT_EQ(view.breaks, 3);
    m.run.PowerOn();
    EXPECT_FALSE(m.run.BreakBefore(BreakOption::RAMWrite)) << "unchecked when the window loads";
}

}  // namespace
}  // namespace corvalis
