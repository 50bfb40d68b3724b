/*
 * Steps the run control phase by phase and checks what fetching and executing do to PC, R, the
 * lamps, RAM and whatever is attached. A fixture loads a program; phase() runs one phase and
 * instruction() a fetch with its execute. Break options and breakpoints take effect at the fetch,
 * so a stop leaves the instruction fetched but not run, and the next phase runs it. The later
 * tests attach views and devices to show that watching does not change the machine, that callbacks
 * run inside the phase, and that they cannot start another one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runcontrol/RunFixture.h"
#include "runcontrol/RunView.h"

namespace corvalis {
namespace {

// Joins the bytes in decimal for failure messages, with a space before each number but the first:
// {0xED, 0xB0} gives "237 176".
std::string bytesText(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += (s.empty() ? "" : " ") + std::to_string(b);
    return s;
}

// --- the fetch phase ---------------------------------------------------------

TEST(FetchPhase, MovesPcAndRAsTheInstructionSays) {
    // A normal fetch moves PC by the instruction's length and R by one, however many prefix bytes
    // there are: DD 21 34 12 takes PC from 1000H to 1004H and R from 10H to 11H. HALT and the
    // block repeats leave both to their executors, and the repeats also leave the M1 lamp dark.
    const struct {
        std::initializer_list<int> bytes;
        int pcAfter;  // from 1000H
        int rAfter;   // from 10H
        bool m1;
        const char* why;
    } cases[] = {
        {{0x00}, 0x1001, 0x11, true, "NOP: one byte"},
        {{0x01, 0x34, 0x12}, 0x1003, 0x11, true, "LD BC,nn: three bytes"},
        {{0xDD, 0x21, 0x34, 0x12}, 0x1004, 0x11, true, "LD IX,nn: four bytes"},
        {{0xDD, 0xCB, 0x05, 0xC6}, 0x1004, 0x11, true, "SET 0,(IX+5): four bytes"},
        {{0x76}, 0x1000, 0x10, true, "HALT: its executor moves R, PC stays"},
        {{0xED, 0xB0}, 0x1000, 0x10, false, "LDIR: the executor moves PC and R at the end"},
        {{0xED, 0xB1}, 0x1000, 0x10, false, "CPIR"},
        {{0xED, 0xBB}, 0x1000, 0x10, false, "OTDR"},
        {{0xED, 0xA0}, 0x1002, 0x11, true, "LDI is no repeat"},
    };
    for (auto& c : cases) {
        RunFixture f;
        f.program(0x1000, c.bytes);
        f.m.regs.SetRegR(0x10);
        f.phase();
        EXPECT_EQ(f.m.regs.PC(), c.pcAfter) << c.why;
        EXPECT_EQ(f.m.regs.R(), c.rAfter) << c.why;
        EXPECT_EQ(f.m.regs.lamp(Lamp::M1), c.m1) << c.why;
        // The fetched address stays on the first byte even after PC has moved on, so it is the way
        // to name the instruction that is waiting to run.
        EXPECT_EQ(f.m.run.FetchedAddress(), 0x1000) << c.why;
        EXPECT_FALSE(f.m.run.FetchPhase()) << c.why;
    }
}

TEST(FetchPhase, PcAndRWrapAtTheTop) {
    RunFixture f;
    // PC goes from FFFFH to 0000H. R carries through its top bit as well: FFH + 1 gives 00H, where
    // a seven-bit count would give 80H.
    f.program(0xFFFF, {0x00});
    f.m.regs.SetRegR(0xFF);
    f.phase();
    EXPECT_EQ(f.m.regs.PC(), 0x0000);
    EXPECT_EQ(f.m.regs.R(), 0x00) << "all eight bits of R count";
}

TEST(ExecutePhase, RunsTheFetchedInstructionWithPcPastIt) {
    RunFixture f;
    f.program(0x2000, {0x3E, 0x42, 0x00});  // LD A,42H
    f.phase();
    EXPECT_TRUE(f.m.regs.lamp(Lamp::M1));
    f.phase();
    EXPECT_EQ(f.m.regs.A(), 0x42);
    EXPECT_EQ(f.m.regs.PC(), 0x2002);
    EXPECT_FALSE(f.m.regs.lamp(Lamp::M1));
    EXPECT_TRUE(f.m.run.FetchPhase());
}

TEST(ExecutePhase, ABlockRepeatIsFetchedAgainForEveryRepetition) {
    RunFixture f;
    f.load(0x3000, {1, 2, 3});
    f.program(0x1000, {0xED, 0xB0, 0x00});  // LDIR
    f.m.regs.SetRegHL(0x3000);
    f.m.regs.SetRegDE(0x4000);
    f.m.regs.SetRegBC(3);
    f.m.regs.SetRegR(0);
    std::vector<std::string> texts;
    // Three bytes take three fetch and execute pairs. PC stays at 1000H between them, so the same
    // instruction is fetched again, and the execute that brings BC to 0 moves PC to 1002H.
    for (int k = 0; k < 3; ++k) {
        f.phase();
        texts.push_back(f.m.run.CurrentInstruction());
        EXPECT_EQ(f.m.run.FetchedAddress(), 0x1000) << k;
        EXPECT_FALSE(f.m.regs.lamp(Lamp::M1)) << k;
        f.phase();
    }
    EXPECT_EQ(f.m.regs.PC(), 0x1002) << "moved on when BC reached 0";
    EXPECT_EQ(f.m.ram.RAM(0x4002), 3);
    EXPECT_EQ(texts, std::vector<std::string>(3, "LDIR"));
}

TEST(ExecutePhase, HaltRunsAgainEveryTwoPhases) {
    RunFixture f;
    f.program(0x0100, {0x76});
    f.m.regs.SetRegR(0);
    // Three instructions are six phases. If the fetch counted R as well as the executor, R would
    // end at 6 instead of 3.
    for (int k = 0; k < 3; ++k) f.instruction();
    EXPECT_EQ(f.m.regs.PC(), 0x0100);
    EXPECT_EQ(f.m.regs.R(), 3) << "only the HALT executor counts R";
    EXPECT_TRUE(f.m.regs.lamp(Lamp::Halt));
}

// --- break before ------------------------------------------------------------

TEST(BreakBefore, EachOptionStopsItsClassOnly) {
    // The RAM write class goes by effect: it takes in plain stores, changes in place such as INC
    // (HL), pushes by PUSH, CALL and RST, and block loads, single or repeating. The port classes
    // are narrower: they stop at simple port instructions and at the repeats, while INI, CPI and
    // OUTI run on.
    const struct {
        std::initializer_list<int> bytes;
        BreakOption option;
        bool stops;
        const char* why;
    } cases[] = {
        {{0x77}, BreakOption::RAMWrite, true, "LD (HL),A stores"},
        {{0x02}, BreakOption::RAMWrite, true, "LD (BC),A"},
        {{0x32, 0x00, 0x50}, BreakOption::RAMWrite, true, "LD (nn),A"},
        {{0xDD, 0x77, 0x05}, BreakOption::RAMWrite, true, "LD (IX+5),A"},
        {{0xE3}, BreakOption::RAMWrite, true, "EX (SP),HL"},
        {{0x7E}, BreakOption::RAMWrite, false, "LD A,(HL) only reads"},
        {{0x3A, 0x00, 0x50}, BreakOption::RAMWrite, false, "LD A,(nn) only reads"},
        {{0xEB}, BreakOption::RAMWrite, false, "EX DE,HL"},
        {{0x34}, BreakOption::RAMWrite, true, "INC (HL)"},
        {{0x23}, BreakOption::RAMWrite, false, "INC HL"},
        {{0xDD, 0xCB, 0x05, 0xDE}, BreakOption::RAMWrite, true, "SET 3,(IX+5)"},
        {{0xCB, 0x36}, BreakOption::RAMWrite, true, "SLIA (HL) is a RAM write"},
        {{0xCB, 0x30}, BreakOption::RAMWrite, false, "SLIA B"},
        {{0xCB, 0x46}, BreakOption::RAMWrite, false, "BIT 0,(HL) is no write"},
        {{0xC5}, BreakOption::RAMWrite, true, "PUSH BC"},
        {{0xFF}, BreakOption::RAMWrite, true, "RST 38"},
        {{0xCD, 0x00, 0x50}, BreakOption::RAMWrite, true, "CALL nn"},
        {{0xED, 0xA0}, BreakOption::RAMWrite, true, "LDI"},
        {{0xED, 0x6F}, BreakOption::RAMWrite, true, "RLD"},
        {{0xED, 0xB0}, BreakOption::RAMWrite, true, "LDIR"},
        {{0x77}, BreakOption::IN, false, "a store under Break before IN"},
        {{0xDB, 0x10}, BreakOption::IN, true, "IN A,(n)"},
        {{0xED, 0x78}, BreakOption::IN, true, "IN A,(C)"},
        {{0xED, 0xB2}, BreakOption::IN, true, "INIR"},
        {{0xED, 0xB1}, BreakOption::IN, true, "CPIR breaks with the inputs"},
        {{0xED, 0xA2}, BreakOption::IN, false, "INI"},
        {{0xED, 0xA1}, BreakOption::IN, false, "CPI"},
        {{0xED, 0x79}, BreakOption::OUT, true, "OUT (C),A"},
        {{0xD3, 0x10}, BreakOption::OUT, true, "OUT (n),A"},
        {{0xED, 0xBB}, BreakOption::OUT, true, "OTDR"},
        {{0xED, 0xA3}, BreakOption::OUT, false, "OUTI"},
        {{0xDB, 0x10}, BreakOption::OUT, false, "IN under Break before OUT"},
    };
    for (auto& c : cases) {
        RunFixture f;
        f.program(0x1000, c.bytes);
        f.m.run.SetSpeed(5);
        f.m.run.ToggleBreakBefore(c.option);
        f.phase();
        EXPECT_EQ(f.stopped(), c.stops) << c.why << " (" << bytesText(c.bytes) << ")";
        // Checked for rows that stop and rows that do not, since the break comes after the fetch
        // is complete and must not undo it.
        EXPECT_FALSE(f.m.run.FetchPhase()) << c.why << ": the instruction stays fetched";
    }
}

TEST(BreakBefore, AStopLeavesTheInstructionForTheNextPhase) {
    RunFixture f;
    f.program(0x1000, {0x3E, 0x07, 0x77});  // LD A,7; LD (HL),A
    f.m.regs.SetRegHL(0x5000);
    f.m.run.SetSpeed(5);
    f.m.run.ToggleBreakBefore(BreakOption::RAMWrite);
    f.instruction();
    EXPECT_FALSE(f.stopped());
    f.phase();
    EXPECT_TRUE(f.stopped());
    EXPECT_FALSE(f.m.run.TimerEnabled());
    EXPECT_TRUE(f.m.run.SingleStepEnabled());
    EXPECT_EQ(f.m.regs.PC(), 0x1003) << "PC already past the stopped instruction";
    EXPECT_EQ(f.m.ram.RAM(0x5000), 0) << "not yet executed";
    // The break is tested at the fetch, so this execute phase does not stop again and stores the 7
    // that LD A,7 put in A.
    f.phase();
    EXPECT_EQ(f.m.ram.RAM(0x5000), 7);
}

TEST(BreakBefore, ARepeatStopsBeforeEveryRepetition) {
    RunFixture f;
    f.program(0x1000, {0xED, 0xB0});
    f.m.regs.SetRegHL(0x3000);
    f.m.regs.SetRegDE(0x4000);
    f.m.regs.SetRegBC(2);
    f.m.run.ToggleBreakBefore(BreakOption::RAMWrite);
    for (int k = 0; k < 2; ++k) {
        // A stop ends the run, so the speed is set again in each round to start a new one. The
        // second phase of the round then executes the repetition that was held; BC = 2 gives two
        // rounds.
        f.m.run.SetSpeed(5);
        f.phase();
        EXPECT_TRUE(f.stopped()) << k;
        f.phase();
    }
}

// --- breakpoints -------------------------------------------------------------

TEST(Breakpoints, AnyByteOfTheInstructionStopsTheRun) {
    // LD HL,1234H takes up 1000H to 1002H, and a breakpoint on any of these bytes counts. One set
    // on an operand byte would otherwise be run past, because no fetch starts there.
    const struct {
        int32_t breakpoint;
        bool stops;
        const char* why;
    } cases[] = {
        {0x1000, true, "first byte"},
        {0x1001, true, "second byte of a three-byte instruction"},
        {0x1002, true, "last byte"},
        {0x1003, false, "the next instruction"},
        {0x0FFF, false, "the byte before"},
    };
    for (auto& c : cases) {
        RunFixture f;
        f.program(0x1000, {0x21, 0x34, 0x12});  // LD HL,1234H
        f.m.frame.breakPoints.ToggleBreakPoint(c.breakpoint);
        f.m.run.SetSpeed(5);
        f.phase();
        EXPECT_EQ(f.stopped(), c.stops) << c.why;
    }
}

TEST(Breakpoints, ARunStopsAtTheBreakpointAndGoesOnFromIt) {
    RunFixture f;
    // The jump is at 1004H and ends at 1006H, so -6 leads back to 1000H and the program loops
    // until the breakpoint stops it.
    f.program(0x1000, {0x3C, 0x3C, 0x3C, 0x3C, 0x18, 0xFA});  // INC A x4; JR -6
    f.m.frame.breakPoints.ToggleBreakPoint(0x1002);
    f.m.run.SetSpeed(0);
    int phases = 0;
    // The limit of 100 keeps the test from hanging in the endless program if the breakpoint does
    // not stop it.
    while (!f.stopped() && phases < 100) {
        f.m.run.TimerTick();
        ++phases;
    }
    EXPECT_EQ(phases, 5) << "two instructions and the fetch of the third";
    EXPECT_EQ(f.m.regs.A(), 2);
    EXPECT_EQ(f.m.run.FetchedAddress(), 0x1002);
    f.phase();
    EXPECT_EQ(f.m.regs.A(), 3);
}

TEST(Breakpoints, AHaltWithABreakpointStopsAtEveryFetch) {
    RunFixture f;
    f.program(0x1000, {0x76});
    f.m.frame.breakPoints.ToggleBreakPoint(0x1000);
    for (int k = 0; k < 3; ++k) {
        // PC stays on the HALT, so the breakpoint is met again at the next fetch. Each stop ends
        // the run, and the speed has to be set anew.
        f.m.run.SetSpeed(5);
        f.instruction();
        EXPECT_TRUE(f.stopped()) << k;
    }
}

// --- clock ticks -------------------------------------------------------------

TEST(ClockTicks, EveryPhaseSendsTwoTicksToEveryDevice) {
    RunFixture f;
    FakeChainDevice a, b;
    f.m.frame.Components.add("1", &a);
    f.m.frame.Components.add("2", &b);
    f.program(0x1000, {0x00, 0x00});
    f.m.frame.breakPoints.ToggleBreakPoint(0x1001);
    f.m.run.SetSpeed(5);
    f.instruction();
    f.phase();  // a stop: its ticks go out all the same
    EXPECT_TRUE(f.stopped());
    // Three entries of 2, one per phase: the fetch and execute of the first NOP, then the fetch of
    // the second, which stops at the breakpoint.
    EXPECT_EQ(a.ticks, std::vector<int>(3, 2));
    EXPECT_EQ(b.ticks, std::vector<int>(3, 2));
}

// --- PC entry ----------------------------------------------------------------

TEST(EnterPC, RunsAFetchAtTheNewAddressEvenWhileHeld) {
    RunFixture f;
    f.program(0x1000, {0x3E, 0x01});
    f.load(0x2000, {0x3E, 0x09});
    f.phase();  // LD A,1 fetched, not run
    f.m.SetBusack(true);
    f.m.regs.SetRegR(0);
    // Only the low 16 bits count, so 12000H means 2000H. The fetch happens inside the call: PC is
    // already at 2002H and R at 1 when it returns, and LD A,9 has taken the place of the waiting
    // LD A,1.
    f.m.run.EnterPC(0x12000);
    EXPECT_EQ(f.m.run.FetchedAddress(), 0x2000) << "the low 16 bits";
    EXPECT_EQ(f.m.regs.PC(), 0x2002);
    EXPECT_EQ(f.m.regs.R(), 1);
    EXPECT_FALSE(f.m.run.FetchPhase());
    f.phase();
    EXPECT_EQ(f.m.regs.A(), 9) << "the instruction fetched at 1000H was dropped";
}

// --- views -------------------------------------------------------------------

// Records the caption each time the view is told about it.
struct CaptionView : RunView {
    // The callback carries no text, so the view reads it back through this pointer. It must be set
    // before a phase runs with the view attached.
    const RunControl* run = nullptr;
    std::vector<std::string> captions;
    void TimerChanged() override {}
    void SingleStepChanged(bool) override {}
    void SpeedChanged() override {}
    void CurrentInstructionChanged() override { captions.push_back(run->CurrentInstruction()); }
    void BreakBeforeChanged() override {}
};

TEST(Views, TheCaptionShowsEachFetchedInstruction) {
    RunFixture f;
    CaptionView view;
    view.run = &f.m.run;
    f.m.run.attachView(&view);
    f.program(0x1000, {0x00, 0xFB, 0xC3, 0x00, 0x10});  // NOP; EI; JP 1000H
    for (int k = 0; k < 3; ++k) f.instruction();
    // The reset adds a caption although nothing was fetched. Six phases and a reset give four
    // captions, so the execute phases report none.
    f.m.run.Reset_Click();
    EXPECT_EQ(view.captions, (std::vector<std::string>{"NOP", "EI", "JP   1000H", "<Unknown>"}));
}

// The observable state after a phase, to compare a run with a view attached
// against one without.
struct Snapshot {
    std::vector<int> regs;
    unsigned lamps = 0;
    std::string caption;
    int speed = 0;
    bool fetch = false;
    // The defaulted comparison goes member by member, so a field added here is compared without
    // further code, provided snapshot() fills it in.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Machine& m) {
    Snapshot s;
    // Relies on the register values being consecutive from A to IMFb; one placed outside that span
    // would not be compared.
    for (int r = static_cast<int>(Reg::A); r <= static_cast<int>(Reg::IMFb); ++r) {
        s.regs.push_back(m.regs.value(static_cast<Reg>(r)));
    }
    for (Lamp l : {Lamp::Halt, Lamp::M1, Lamp::INT, Lamp::NMI, Lamp::Busack}) {
        // Packs the lamps into one number, the first in the highest bit: Halt ends in bit 4 and
        // Busack in bit 0, so these two alone give 17.
        s.lamps = s.lamps << 1 | m.regs.lamp(l);
    }
    s.caption = m.run.CurrentInstruction();
    s.speed = m.run.Speed();
    s.fetch = m.run.FetchPhase();
    return s;
}

TEST(Views, ARunWithoutAViewLooksTheSameAsOneWithIt) {
    // Pseudo-random code with every break-before option checked: each phase
    // must leave the same state whether or not the text was built.
    uint32_t seed = 12345;
    // The seed wraps at 32 bits and bits 16 to 23 are the byte; the first call gives DCH. The
    // fixed start value makes the program the same in each test run, so a failing phase can be
    // found again.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16 & 0xFF; };
    RunFixture with, without;
    CaptionView view;
    view.run = &with.m.run;
    with.m.run.attachView(&view);
    for (int32_t a = 0; a < 0x10000; ++a) {
        // Drawn once and stored in both machines. A call for each of them would give them
        // different programs.
        const int b = next();
        with.m.ram.poke(a, b);
        without.m.ram.poke(a, b);
    }
    for (RunFixture* f : {&with, &without}) {
        for (BreakOption o : {BreakOption::IN, BreakOption::OUT, BreakOption::RAMWrite}) {
            f->m.run.ToggleBreakBefore(o);
        }
        f->m.run.SetSpeed(3);
    }
    for (int k = 0; k < 20000; ++k) {
        for (RunFixture* f : {&with, &without}) {
            // A held bus or a stop is undone before the phase so that the run goes on. Each
            // machine is judged by its own state, and a difference between them shows in the
            // comparison below.
            if (f->m.Busack()) f->m.SetBusack(false);
            if (f->stopped()) f->m.run.SetSpeed(3);
            f->phase();
        }
        // An assertion that ends the test, because after the first difference the two machines
        // drift apart and later mismatches would say nothing new.
        ASSERT_EQ(snapshot(with.m), snapshot(without.m))
            << "phase " << k << " at " << with.m.run.FetchedAddress() << ": "
            << with.m.run.CurrentInstruction() << " / " << without.m.run.CurrentInstruction();
    }
}

TEST(Views, TheCaptionWithoutAViewIsTheTextAsFetched) {
    RunFixture f;
    // LD (1001H),A overwrites its own operand after the fetch.
    f.program(0x1000, {0x32, 0x01, 0x10});
    f.m.regs.SetRegA(0x77);
    f.instruction();
    EXPECT_EQ(f.m.ram.RAM(0x1001), 0x77);
    // The store has changed the bytes to 32 77 10. Text built from RAM now would read 1077H, so it
    // has to come from the bytes as they were fetched.
    EXPECT_EQ(f.m.run.CurrentInstruction(), "LD   (1001H),A");
}

// A view that tries to start phases from inside one, as a window pumping
// its events in the middle of a phase would.
struct ReentrantView : CaptionView {
    RunControl* control = nullptr;
    // Each call would leave its own trace if it got through: an extra phase would run INC A, the
    // bus request would set Busack, and the new PC would be near 2000H. The inherited run pointer
    // can stay null, as this override does not use it.
    void CurrentInstructionChanged() override {
        control->ClockStep();
        control->SingleStep_Click();
        control->BusRequest_Click();
        control->EnterPC(0x2000);
    }
};

TEST(Views, APhaseStartedFromInsideAPhaseIsIgnored) {
    RunFixture f;
    ReentrantView view;
    view.control = &f.m.run;
    f.m.run.attachView(&view);
    f.program(0x1000, {0x3C, 0x3C});  // INC A; INC A
    f.phase();
    EXPECT_FALSE(f.m.run.FetchPhase()) << "one fetch, no execute inside it";
    EXPECT_EQ(f.m.regs.PC(), 0x1001);
    EXPECT_EQ(f.m.regs.A(), 0);
    EXPECT_FALSE(f.m.Busack()) << "the Bus Req inside the phase did nothing";
    // The block on nested phases must end with the phase that set it, so an ordinary phase now
    // runs the INC A.
    f.phase();
    EXPECT_EQ(f.m.regs.A(), 1);
}

// Whatever outside the machine a phase calls finds itself inside the phase,
// however little is attached: a Memory window alone, a register view alone,
// a device that holds a port but was never opened.
struct PhaseWatcher {
    const RunControl* control = nullptr;
    std::vector<bool> inPhase;
    void saw() { inPhase.push_back(control->InPhase()); }
};

struct WatchingMemoryView : MemoryView {
    PhaseWatcher* watcher = nullptr;
    int Start() const override { return 0x200; }  // lines of 16 bytes: from 2000H
    int PageLines() const override { return 16; }
    void RedrawMemoryEditor() override { watcher->saw(); }
};

struct WatchingRegisterView : RegisterView {
    PhaseWatcher* watcher = nullptr;
    void RegisterChanged(Reg reg) override {
        // Other registers change during an instruction too, PC and R among them. Without this test
        // the watcher would record more than the single entry expected.
        if (reg == Reg::A) watcher->saw();
    }
    void LampChanged(Lamp) override {}
    void InPortChanged() override {}
    void OutPortChanged() override {}
};

struct WatchingPortDevice : FakeChainDevice {
    PhaseWatcher* watcher = nullptr;
    int ServiceIORQ_RD(int) override {
        watcher->saw();
        return 0x42;
    }
};

TEST(Views, WhatAPhaseCallsRunsInsideThePhase) {
    struct Case {
        const char* attached;
        std::initializer_list<int> code;
    };
    const Case cases[] = {
        {"memory view", {0x77}},        // LD (HL),A onto the page
        {"register view", {0x3E, 1}},   // LD A,1
        {"port device", {0xDB, 0x20}},  // IN A,(20H)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attached);
        RunFixture f;
        PhaseWatcher watcher{&f.m.run, {}};
        WatchingMemoryView memory;
        WatchingRegisterView registers;
        WatchingPortDevice port;
        memory.watcher = registers.watcher = port.watcher = &watcher;
        const std::string attached = c.attached;
        if (attached == "memory view") {
            f.m.frame.MemoryFormVisible = true;
            f.m.attachMemoryView(&memory);
            // Setting H is enough. The page starts at 200H * 16 = 2000H and has 16 lines of 16
            // bytes, so it ends at 20FFH and holds the address whatever L is.
            f.m.regs.SetRegH(0x20);
        } else if (attached == "register view") {
            f.m.regs.attachView(&registers);
        } else {
            // Despite its name, this call also makes the device answer reads: IN A,(20H) reaches
            // its ServiceIORQ_RD.
            f.m.frame.SetOUTPorts(0x20, &port);
        }
        f.program(0x1000, c.code);
        f.instruction();
        // One entry means exactly one call, made while the phase was running; a second call would
        // fail the test as well.
        EXPECT_EQ(watcher.inPhase, std::vector<bool>{true});
        EXPECT_FALSE(f.m.run.InPhase());
    }
}

// RETI can leave the next device in the chain requesting; with devices only
// in the chain, none open, the request is still accepted at the end of the
// RETI's own execute phase.
TEST(Views, ARetiThatRequeuesADeviceIsServedAtItsEnd) {
    RunFixture f;
    FakeChainDevice served, waiting;
    // The device in service comes first in the chain and holds back the one behind it. RETI has to
    // clear this flag before the waiting request can get through, and IFF1 must be set for the
    // request to be accepted.
    served.underService = true;
    waiting.pending = true;
    f.m.frame.SetPriority(1, &served);
    f.m.frame.SetPriority(2, &waiting);
    f.m.regs.SetIFF1(true);
    f.program(0x1000, {0xED, 0x4D});  // RETI
    f.m.regs.SetRegSP(0x8000);
    f.instruction();
    EXPECT_FALSE(served.underService);
    EXPECT_TRUE(f.m.run.INTAccepted());
}

}  // namespace
}  // namespace corvalis
