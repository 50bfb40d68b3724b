#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/Machine.h"
#include "support/FakeViews.h"

namespace corvalis {
namespace {

using test::CountingMemoryPage;
using test::CountingRegisterView;
using test::RecordingDisassemblyView;

// A device that answers a fixed byte and records what it is given.
struct FakeDevice : BusDevice {
    int answer = 0;
    std::vector<int> readPorts;
    std::vector<std::pair<int, int>> writes;
    // Set by the tests directly and independent of each other: a device can wait with a new
    // request while an earlier one is served. ReleaseINT ends the service and leaves pending as it
    // is.
    bool underService = false, pending = false;
    int released = 0;
    int ServiceIORQ_RD(int port) override {
        readPorts.push_back(port);
        return answer;
    }
    void ServiceIORQ_WR(int port, int value) override { writes.emplace_back(port, value); }
    bool INTPending() const override { return pending; }
    bool INTUnderService() const override { return underService; }
    void ReleaseINT() override {
        ++released;
        underService = false;
    }
};

struct PortView : RegisterView {
    int in = 0, out = 0;
    void RegisterChanged(Reg) override {}
    void LampChanged(Lamp) override {}
    void InPortChanged() override { ++in; }
    void OutPortChanged() override { ++out; }
};

TEST(Ram, ReadWrapsAndLeavesTheAddress) {
    Machine m;
    m.ram.poke(0, 0x5A);
    // 0x10000 has 0 in its low 16 bits, so the read gives the byte poked at 0. The variable keeps
    // 0x10000, unlike with SetRAM, which changes the one it is given.
    int32_t address = 0x10000;
    EXPECT_EQ(m.ram.RAM(address), 0x5A);
    EXPECT_EQ(address, 0x10000);
}

TEST(Ram, WriteMasksValueAndWritesTheAddressBack) {
    // The address 0x10005 keeps its low 16 bits, 5, and -1 becomes 0xFFFF; values keep their low 8
    // bits, so 0x1FF and -1 are both stored as 0xFF.
    const struct {
        int32_t address;
        int32_t value;
        int32_t written;
        int stored;
    } cases[] = {{0x10005, 0x1FF, 5, 0xFF}, {-1, 0x12, 0xFFFF, 0x12}, {0x1234, -1, 0x1234, 0xFF}};
    for (auto& c : cases) {
        RAMStore ram;
        int32_t a = c.address;
        ram.SetRAM(a, c.value);
        EXPECT_EQ(a, c.written) << c.address;
        EXPECT_EQ(ram.RAM(c.written), c.stored) << c.address;
    }
}

TEST(Ram, LoadFillsFromZeroAndZeroesTheRest) {
    RAMStore ram;
    // Lies beyond the 3 bytes of the image, so it shows that load clears what was there before.
    ram.poke(0x8000, 0x77);
    const std::vector<uint8_t> image = {1, 2, 3};
    ram.load(image);
    EXPECT_EQ(ram.RAM(0), 1);
    EXPECT_EQ(ram.RAM(2), 3);
    EXPECT_EQ(ram.RAM(0x8000), 0);
    std::vector<uint8_t> longer(0x10001, 9);
    // The byte past the 64K would overwrite address 0 with 1 if load wrapped round. RAM(0) still
    // being 9 shows that it is dropped.
    longer[0x10000] = 1;
    ram.load(longer);
    EXPECT_EQ(ram.RAM(0xFFFF), 9);
    EXPECT_EQ(ram.RAM(0), 9);
}

TEST(Ports, InFromAFreePortGivesTheTableValue) {
    Machine m;
    PortView view;
    m.regs.attachView(&view);
    // 0x105 is reduced to its low byte, port 5, which stays the chosen port for SetINPortValue
    // below.
    m.ReadINPort(0x105);
    EXPECT_EQ(m.ports.INPortNumber, 5);
    EXPECT_EQ(m.ports.INPortData, 0);
    m.SetINPortValue(-1);
    EXPECT_EQ(m.ports.INPortTable[5], 0xFF);
    m.ReadINPort(5);
    EXPECT_EQ(m.ports.INPortData, 0xFF);
    EXPECT_EQ(view.in, 3);
}

TEST(Ports, InFromADeviceStoresItsAnswerForLater) {
    Machine m;
    FakeDevice dev;
    dev.answer = 0x3C;
    for (int p = 0x20; p < 0x24; ++p) m.frame.SetOUTPorts(p, &dev);
    m.ReadINPort(0x20);
    EXPECT_EQ(m.ports.INPortData, 0x3C);
    EXPECT_EQ(m.ports.INPortTable[0x20], 0x3C);
    EXPECT_EQ(dev.readPorts, std::vector<int>{0x20});
    // The device frees its ports: the port goes on giving its last answer.
    for (int p = 0x20; p < 0x24; ++p) m.frame.SetOUTPorts(p, nullptr);
    // A new answer, so that 0x3C on the next read can come only from the stored byte and not from
    // the device.
    dev.answer = 0x99;
    m.ReadINPort(0x20);
    EXPECT_EQ(m.ports.INPortData, 0x3C);
}

TEST(Ports, OutStoresThenTellsTheDevice) {
    Machine m;
    FakeDevice dev;
    m.frame.SetOUTPorts(10, &dev);
    m.SelectOUTPort(10);
    EXPECT_EQ(m.ports.OUTPortData, 0);
    EXPECT_TRUE(dev.writes.empty()) << "choosing a port touches no device";
    // 0x1FF is cut to 0xFF before it is stored, and the device is handed the cut value, not the
    // one passed in.
    m.WriteOUTPort(0x1FF);
    EXPECT_EQ(m.ports.OUTPortTable[10], 0xFF);
    EXPECT_EQ(dev.writes, (std::vector<std::pair<int, int>>{{10, 0xFF}}));
    m.SelectOUTPort(0x10A);
    EXPECT_EQ(m.ports.OUTPortNumber, 10);
    EXPECT_EQ(m.ports.OUTPortData, 0xFF) << "choosing shows the port's stored byte";
}

TEST(Ports, OutToAFreePortCallsNothing) {
    Machine m;
    m.SelectOUTPort(3);
    m.WriteOUTPort(7);
    EXPECT_EQ(m.ports.OUTPortTable[3], 7);
}

TEST(PortMap, OutOfRangeIndicesAreEmptyAndIgnored) {
    FrameState frame;
    FakeDevice dev;
    // Calls with an index outside the map are dropped without an error, and reading such a slot
    // gives null. The Watchers test adds that they are not counted either.
    frame.SetOUTPorts(257, &dev);
    frame.SetPriority(-1, &dev);
    EXPECT_EQ(frame.OUTPorts(257), nullptr);
    EXPECT_EQ(frame.Priority(61), nullptr);
}

TEST(MemoryRefresh, RedrawsOnlyForAddressesOnThePage) {
    // The page starts at 0x20 and shows 0x140 bytes, so 0x15F is the last one. The upper bound is
    // inclusive of 0x160, one further. 0x10020 would be 0x20 after reduction to 16 bits, but the
    // comparison uses the address as given.
    const struct {
        int32_t address;
        bool redraw;
        const char* why;
    } cases[] = {
        {0x001F, false, "just before the page"},
        {0x0020, true, "first byte of the page"},
        {0x015F, true, "last byte of the page"},
        {0x0160, true, "first address after the page counts as shown"},
        {0x0161, false, "past that"},
        {0x10020, false, "compared unreduced"},
    };
    for (auto& c : cases) {
        Machine m;
        CountingMemoryPage view;
        m.attachMemoryView(&view);
        m.frame.MemoryFormVisible = true;
        m.DoRedrawMemoryEditor(c.address);
        EXPECT_EQ(view.redraws, c.redraw ? 1 : 0) << std::hex << c.address << ": " << c.why;
    }
}

TEST(MemoryRefresh, NothingWhenTheMemoryWindowIsNotLoaded) {
    Machine m;
    CountingMemoryPage view;
    m.attachMemoryView(&view);
    // 0x30 is on the page, so only the unset flag can hold the redraw back.
    m.DoRedrawMemoryEditor(0x30);
    EXPECT_EQ(view.redraws, 0);
}

// The views of a machine whose Memory (page 0020H..0160H), Memory
// Disassemble and Registers windows are all loaded.
struct LoadedViews {
    Machine m;
    CountingMemoryPage memory;
    RecordingDisassemblyView disassembly;
    CountingRegisterView registers;
    LoadedViews() {
        m.LoadView(&memory);
        m.LoadView(&disassembly);
        m.regs.attachView(&registers);
        m.frame.RegisterFormVisible = true;
    }
    // Runs before the members are destroyed, so the machine lets go of registers while that view
    // still exists.
    ~LoadedViews() { m.regs.attachView(nullptr); }
};

TEST(ChangeFanOut, EachChangeReachesTheViewsThatShowIt) {
    using Change = Machine::Change;
    enum From { Elsewhere, MemoryWindow, DisassemblyWindow };
    // The address matters for RamWritten and BreakPointToggled, where 0x0200 is off the page;
    // RamAssembled at the same 0x0200 redraws the page all the same.
    const struct {
        Change change;
        int32_t address;
        // The window where the change was made; it is passed along so that the window is not told
        // of its own change.
        From from;
        bool registers, memory;
        int redos, unloads;
        bool breakpoint;
        const char* why;
    } cases[] = {
        {Change::RamWritten, 0x0030, Elsewhere, true, true, 0, 0, false, "a write on the page"},
        {Change::RamWritten, 0x0200, Elsewhere, true, false, 0, 0, false, "a write off the page"},
        {Change::RamEdited, 0x0030, MemoryWindow, true, false, 1, 0, false,
         "an edit: the Memory window shows its own"},
        {Change::RamReloaded, 0, MemoryWindow, true, false, 0, 1, false,
         "a reload closes the disassembly"},
        {Change::RamAssembled, 0x0200, Elsewhere, true, true, 1, 0, false,
         "an assembly redraws the whole page"},
        {Change::BreakPointToggled, 0x0030, Elsewhere, false, true, 0, 0, true,
         "a breakpoint toggled in the listing"},
        {Change::BreakPointToggled, 0x0200, Elsewhere, false, false, 0, 0, true,
         "off the page: only the disassembly hears it"},
        {Change::BreakPointToggled, 0x0030, MemoryWindow, false, false, 0, 0, true,
         "toggled in the Memory window"},
        {Change::BreakPointToggled, 0x0030, DisassemblyWindow, false, true, 0, 0, false,
         "toggled in the disassembly"},
    };
    for (const auto& c : cases) {
        LoadedViews v;
        switch (c.from) {
            case Elsewhere: v.m.Changed(c.change, c.address); break;
            case MemoryWindow: v.m.Changed(c.change, c.address, &v.memory); break;
            case DisassemblyWindow: v.m.Changed(c.change, c.address, &v.disassembly); break;
        }
        EXPECT_EQ(v.registers.changes > 0, c.registers) << c.why;
        EXPECT_EQ(v.memory.redraws, c.memory ? 1 : 0) << c.why;
        EXPECT_EQ(v.disassembly.redos, c.redos) << c.why;
        EXPECT_EQ(v.disassembly.unloads, c.unloads) << c.why;
        EXPECT_EQ(v.disassembly.breakpoints,
                  c.breakpoint ? std::vector<int32_t>{c.address} : std::vector<int32_t>{})
            << c.why;
    }
}

// The machine's own operations make their change and announce it: the
// window that asked is not told, the rest hear what Changed would tell them.
TEST(ChangeFanOut, TheMachinesOperationsAnnounceTheirChange) {
    const std::vector<uint8_t> image(16, 0x76);
    const struct {
        std::function<void(LoadedViews&)> op;
        bool registers, memory;
        int unloads;
        std::vector<int32_t> breakpoints;
        const char* why;
    } cases[] = {
        {[](LoadedViews& v) { v.m.ToggleBreakPoint(0x0030); },
         false,
         true,
         0,
         {0x0030},
         "a toggle in the listing window, which is no view"},
        {[](LoadedViews& v) { v.m.ToggleBreakPoint(0x0030, &v.memory); },
         false,
         false,
         0,
         {0x0030},
         "a toggle in the Memory window"},
        {[](LoadedViews& v) { v.m.ToggleBreakPoint(0x0030, &v.disassembly); },
         false,
         true,
         0,
         {},
         "a toggle in the disassembly"},
        {[](LoadedViews& v) {
             for (int k = 0; k < BreakPointList::kEntries; ++k) {
                 v.m.frame.breakPoints.ToggleBreakPoint(0x8000 + k);
             }
             bool failed = false;
             v.m.ToggleBreakPoint(0x0030, &failed);
             EXPECT_TRUE(failed);
         },
         false,
         false,
         0,
         {},
         "a setting the full list refuses changed nothing"},
        {[](LoadedViews& v) { v.m.ZeroRAM(&v.memory); },
         true,
         false,
         1,
         {},
         "Zero from the Memory window"},
        {[&image](LoadedViews& v) { v.m.LoadRAM(image, &v.memory); },
         true,
         false,
         1,
         {},
         "Load from the Memory window"},
        {[&image](LoadedViews& v) { v.m.LoadRAM(image); },
         true,
         true,
         1,
         {},
         "a load from elsewhere redraws the page too"},
    };
    for (const auto& c : cases) {
        LoadedViews v;
        c.op(v);
        EXPECT_EQ(v.registers.changes > 0, c.registers) << c.why;
        EXPECT_EQ(v.memory.redraws, c.memory ? 1 : 0) << c.why;
        EXPECT_EQ(v.disassembly.unloads, c.unloads) << c.why;
        EXPECT_EQ(v.disassembly.breakpoints, c.breakpoints) << c.why;
    }
}

TEST(ChangeFanOut, WindowsNotLoadedHearNothing) {
    for (auto change : {Machine::Change::RamEdited, Machine::Change::RamReloaded,
                        Machine::Change::RamAssembled, Machine::Change::BreakPointToggled}) {
        Machine m;
        CountingMemoryPage memory;
        RecordingDisassemblyView disassembly;
        CountingRegisterView registers;
        // Attached but not loaded: the visible flags stay unset, and 0x0030 is on the page, so the
        // address is not what keeps the Memory view silent.
        m.attachMemoryView(&memory);
        m.attachDisassemblyView(&disassembly);
        m.regs.attachView(&registers);
        m.Changed(change, 0x0030);
        EXPECT_EQ(memory.redraws + disassembly.redos + disassembly.unloads +
                      static_cast<int>(disassembly.breakpoints.size()) + registers.changes,
                  0)
            << static_cast<int>(change);
        m.regs.attachView(nullptr);
    }
}

TEST(ChangeFanOut, LoadAndUnloadSetTheFlagWithTheView) {
    Machine m;
    CountingMemoryPage memory, other;
    RecordingDisassemblyView disassembly;
    m.LoadView(&memory);
    m.LoadView(&disassembly);
    EXPECT_TRUE(m.frame.MemoryFormVisible);
    EXPECT_TRUE(m.frame.DisassemblerFormVisible);
    EXPECT_EQ(m.loadedMemoryView(), &memory);
    EXPECT_EQ(m.loadedDisassemblyView(), &disassembly);

    // UnloadView acts only on the view that is attached, so closing a second window cannot detach
    // the first.
    m.UnloadView(&other);
    EXPECT_EQ(m.loadedMemoryView(), &memory) << "a view not attached unloads nothing";
    m.UnloadView(&memory);
    m.UnloadView(&disassembly);
    EXPECT_FALSE(m.frame.MemoryFormVisible);
    EXPECT_FALSE(m.frame.DisassemblerFormVisible);
    EXPECT_EQ(m.memoryView(), nullptr);
    EXPECT_EQ(m.disassemblyView(), nullptr);
}

// Keeps the values in the order they came, so a missing, doubled or swapped call shows in the
// comparison.
struct BusackRecorder : BusackListener {
    std::vector<bool> calls;
    void BusackChanged(bool g) override { calls.push_back(g); }
};

TEST(Lines, SetBusackStoresAndTellsTheListener) {
    Machine m;
    BusackRecorder rec;
    m.setBusackListener(&rec);
    m.SetBusack(true);
    EXPECT_TRUE(m.Busack());
    m.SetBusack(false);
    EXPECT_FALSE(m.Busack());
    EXPECT_EQ(rec.calls, (std::vector<bool>{true, false}));
}

TEST(Lines, RetnCopiesIff2AndDarkensNmi) {
    Machine m;
    // On a Z80 an NMI clears IFF1 while IFF2 keeps the earlier state, so RETN restores it by
    // copying IFF2 back.
    m.regs.SetIFF2(true);
    m.regs.setLamp(Lamp::NMI, true);
    m.ProcessRETN();
    EXPECT_TRUE(m.regs.IFF1());
    EXPECT_FALSE(m.regs.lamp(Lamp::NMI));
}

TEST(Lines, RetiReleasesTheFirstDeviceUnderServiceAndRequeuesTheNext) {
    Machine m;
    FakeDevice high, low;
    high.underService = true;
    low.pending = true;
    // Slots are walked from the low number up: slot 1 is released, then slot 5, which waits, has
    // its request raised again. The lamp goes dark because that request is not being served yet.
    m.frame.SetPriority(1, &high);
    m.frame.SetPriority(5, &low);
    m.regs.setLamp(Lamp::INT, true);
    m.ProcessRETI();
    EXPECT_EQ(high.released, 1);
    EXPECT_TRUE(m.regs.INTPending()) << "the lower device was waiting";
    EXPECT_FALSE(m.regs.lamp(Lamp::INT));
}

TEST(Lines, RetiWithNestedServiceRelightsInt) {
    Machine m;
    FakeDevice inner, outer;
    inner.underService = true;
    outer.underService = true;
    // Two services are open at once, the one in slot 2 nested inside the one in slot 3. One RETI
    // ends just the first; the INT lamp is lit for the other, and nothing is pending as no device
    // asks.
    m.frame.SetPriority(2, &inner);
    m.frame.SetPriority(3, &outer);
    m.ProcessRETI();
    EXPECT_EQ(inner.released, 1);
    EXPECT_EQ(outer.released, 0);
    EXPECT_TRUE(m.regs.lamp(Lamp::INT));
    EXPECT_FALSE(m.regs.INTPending());
}

TEST(Lines, RetiWithNoDeviceUnderServiceOnlyDarkensInt) {
    Machine m;
    FakeDevice waiting;
    // A waiting device alone is not enough: with nothing under service there is nothing to
    // release, and its request is not raised here.
    waiting.pending = true;
    m.frame.SetPriority(1, &waiting);
    m.regs.setLamp(Lamp::INT, true);
    m.ProcessRETI();
    EXPECT_FALSE(m.regs.lamp(Lamp::INT));
    EXPECT_FALSE(m.regs.INTPending());
}

TEST(Components, KeptInTheOrderAdded) {
    FrameState frame;
    FakeDevice a, b, c;
    frame.Components.add("0", &a);
    frame.Components.add("1", &b);
    frame.Components.add("2", &c);
    frame.Components.remove("1");
    std::vector<BusDevice*> order;
    for (const auto& entry : frame.Components) order.push_back(entry.device);
    EXPECT_EQ(order, (std::vector<BusDevice*>{&a, &c}));
    EXPECT_EQ(frame.Components.find("2"), &c);
    EXPECT_EQ(frame.Components.find("1"), nullptr);
}

// A phase may take its short form only while there is nothing to serve
// beyond the processor: no device, no view, no request, nothing the run
// control waits for.
TEST(Watchers, CountedWhileAnythingIsToServe) {
    auto owner = std::make_unique<Machine>();
    Machine& m = *owner;
    FrameState& frame = m.frame;
    FakeDevice a, b;
    CountingMemoryPage memory;
    CountingRegisterView registers;
    struct Step {
        const char* what;
        std::function<void()> change;
        int count;
    };
    // Order matters, as each step builds on the state the earlier ones left. A port or a view
    // counts 1 however often it is set again. The run control counts 1 as a whole: with the
    // interrupt request at 1, the break-before option makes 2, an NMI on top still 2, and
    // switching the option off leaves 2 because the NMI waits. Serving the request gives 1, and
    // Reset clears the NMI, which gives 0.
    const Step steps[] = {
        {"nothing yet", [] {}, 0},
        {"a port", [&] { frame.SetOUTPorts(4, &a); }, 1},
        {"the port to another", [&] { frame.SetOUTPorts(4, &b); }, 1},
        {"the port emptied", [&] { frame.SetOUTPorts(4, nullptr); }, 0},
        {"an empty port emptied again", [&] { frame.SetOUTPorts(4, nullptr); }, 0},
        {"out of range",
         [&] {
             frame.SetOUTPorts(300, &a);
             frame.SetPriority(-1, &a);
         },
         0},
        {"a chain slot", [&] { frame.SetPriority(3, &a); }, 1},
        {"and an open device", [&] { frame.Components.add("0", &b); }, 2},
        {"the slot emptied", [&] { frame.SetPriority(3, nullptr); }, 1},
        {"an unknown key removed", [&] { frame.Components.remove("9"); }, 1},
        {"the device closed", [&] { frame.Components.remove("0"); }, 0},
        {"the Memory window", [&] { m.attachMemoryView(&memory); }, 1},
        {"attached again", [&] { m.attachMemoryView(&memory); }, 1},
        {"a register view", [&] { m.regs.attachView(&registers); }, 2},
        {"the Memory window gone", [&] { m.attachMemoryView(nullptr); }, 1},
        {"the register view gone", [&] { m.regs.attachView(nullptr); }, 0},
        {"and gone again", [&] { m.regs.attachView(nullptr); }, 0},
        {"an interrupt request", [&] { m.regs.SetINTPending(true); }, 1},
        {"raised again", [&] { m.regs.SetINTPending(true); }, 1},
        {"a break-before option", [&] { m.run.ToggleBreakBefore(BreakOption::IN); }, 2},
        {"an NMI as well", [&] { m.run.NMI_Click(); }, 2},
        {"the option off", [&] { m.run.ToggleBreakBefore(BreakOption::IN); }, 2},
        {"the request served", [&] { m.regs.SetINTPending(false); }, 1},
        {"a Reset", [&] { m.run.Reset_Click(); }, 0},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(frame.Watchers(), step.count) << step.what;
    }
}

}  // namespace
}  // namespace corvalis
