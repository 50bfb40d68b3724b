#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Machine.h"
#include "core/RunningAssembly.h"
#include "memory/MemoryPage.h"
#include "runcontrol/RegisterEntry.h"

namespace corvalis {
namespace {

// Everything an action of the front panel, the Registers window's entry or
// the Memory window could change.
struct Snapshot {
    std::vector<uint8_t> ram;
    std::vector<int32_t> registers;
    std::vector<bool> lamps;
    int breakPoints;
    bool breakPointAt04, breakPointAt20;
    bool fetchPhase, nmiPending, timer, singleStep;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(const Machine& m) {
    Snapshot s;
    s.ram.assign(m.ram.bytes().begin(), m.ram.bytes().end());
    for (Reg reg : {Reg::PC, Reg::SP, Reg::A, Reg::F, Reg::B, Reg::C, Reg::H, Reg::L, Reg::IX,
                    Reg::R, Reg::IFF1, Reg::IFF2, Reg::IMFa}) {
        s.registers.push_back(m.regs.value(reg));
    }
    for (Lamp lamp : {Lamp::M1, Lamp::Halt, Lamp::INT, Lamp::NMI, Lamp::Busack}) {
        s.lamps.push_back(m.regs.lamp(lamp));
    }
    s.breakPoints = m.frame.breakPoints.count();
    s.breakPointAt04 = m.frame.breakPoints.CheckBreakPoint(0x04, 1);
    s.breakPointAt20 = m.frame.breakPoints.CheckBreakPoint(0x20, 1);
    s.fetchPhase = m.run.FetchPhase();
    s.nmiPending = m.run.NMIPending();
    s.timer = m.run.TimerEnabled();
    s.singleStep = m.run.SingleStepEnabled();
    return s;
}

// A machine stopped after Reset at 0003H of a program of INC A, with a Memory page, a
// typed byte to undo and a breakpoint; running when run is true.
struct Fixture {
    Machine m;
    MemoryPage page{m};
    explicit Fixture(bool run) {
        m.run.PowerOn();
        for (int32_t a = 0; a < 8; ++a) m.ram.poke(a, 0x3C);
        m.run.SetSpeed(run ? 0 : RunControl::kStopped);
        m.run.Reset_Click();
        m.regs.SetRegPC(3);  // so that a Reset shows
        page.setPageLines(4);
        page.rebuild();
        page.setCaret(MemoryPage::kFirstDigit + 3 * 4);  // 0004H
        page.type('5');
        m.frame.breakPoints.ToggleBreakPoint(0x20);
    }
};

// While an assembly holds the machine, every action that reaches the run
// control or an edit does nothing, whatever way it arrives; once the
// assembly is over the same action acts.
TEST(AssemblyRunning, EveryActionAndEditIsRefusedWhileAnAssemblyRuns) {
    const std::vector<uint8_t> image(4, 0x76);
    const struct {
        bool running;
        std::function<void(Fixture&)> action;
        const char* why;
    } cases[] = {
        {false, [](Fixture& f) { f.m.run.SingleStep_Click(); }, "Single step"},
        {true, [](Fixture& f) { f.m.run.TimerTick(); }, "a tick of the run"},
        {false, [](Fixture& f) { f.m.run.BusRequest_Click(); }, "Bus Req"},
        {true, [](Fixture& f) { f.m.run.Reset_Click(); }, "Reset"},
        {false, [](Fixture& f) { f.m.run.NMI_Click(); }, "NMI"},
        {false, [](Fixture& f) { f.m.run.EnterPC(0x0100); }, "a PC typed"},
        {false, [](Fixture& f) { CommitRegisterEntry(f.m, "a hex", "12", nullptr); },
         "a register typed"},
        {false, [](Fixture& f) { CommitRegisterEntry(f.m, "hl idx", "1234", nullptr); },
         "a word typed into RAM at (HL)"},
        {false, [](Fixture& f) { ToggleRegisterBit(f.m, Reg::F, 0); }, "a flag bit clicked"},
        {false, [](Fixture& f) { ToggleRegisterBit(f.m, Reg::IFF1, 0); }, "a latch clicked"},
        {false, [](Fixture& f) { f.page.type('7'); }, "a digit typed in Memory"},
        {false, [](Fixture& f) { f.page.undo(); }, "Undo in Memory"},
        {false, [](Fixture& f) { f.page.toggleBreakPoint(); },
         "a breakpoint toggled in Memory"},
        {false, [](Fixture& f) { f.m.ToggleBreakPoint(0x20); },
         "a set breakpoint toggled: it stays set"},
        {false, [](Fixture& f) { f.m.ZeroRAM(); }, "Zero RAM contents"},
        {false, [&image](Fixture& f) { f.m.LoadRAM(image); }, "a RAM image loaded"},
    };
    for (const auto& c : cases) {
        Fixture f(c.running);
        const Snapshot before = snapshotOf(f.m);
        {
            const RunningAssembly assembly(f.m.frame, nullptr);
            c.action(f);
            EXPECT_TRUE(snapshotOf(f.m) == before) << c.why << ": changed during the assembly";
        }
        c.action(f);
        EXPECT_FALSE(snapshotOf(f.m) == before) << c.why << ": did nothing afterwards either";
    }
}

TEST(AssemblyRunning, OneHoldAtATimeTellsWhoseAssemblyRuns) {
    Machine m;
    const int first = 0, second = 0;
    EXPECT_FALSE(m.frame.AssemblyRunning());
    {
        RunningAssembly a(m.frame, &first);
        const RunningAssembly b(m.frame, &second);
        EXPECT_TRUE(a.holds(m.frame));
        EXPECT_FALSE(b.holds(m.frame)) << "a second hold holds nothing";
        EXPECT_TRUE(m.frame.AssemblyRunning(&first));
        EXPECT_FALSE(m.frame.AssemblyRunning(&second));
        const RunningAssembly moved(std::move(a));
        EXPECT_TRUE(moved.holds(m.frame)) << "the hold passes on";
        EXPECT_FALSE(a.holds(m.frame));
    }
    EXPECT_FALSE(m.frame.AssemblyRunning()) << "given back once, by the holder";
}

}  // namespace
}  // namespace corvalis
