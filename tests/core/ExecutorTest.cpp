/*
 * Runs instructions, each case on a fresh machine, and checks flags, registers, memory-page
 * redraws and view notifications afterwards. RunAt stores the bytes at 4000H, moves PC past them
 * and calls ExecuteInstruction; the HALT and block repeat tests do this by hand, because their PC
 * must still stand on the instruction. In the table tests a row gives the bytes and the expected
 * outcome. Redraws are counted by a page attached to the machine, register notifications by a
 * SetterCount attached to the register file, so either must be attached before the instruction
 * runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "core/Executors.h"
#include "core/Machine.h"
#include "support/FakeViews.h"

// What the comparison with z80ex cannot see: F bits 5 and 3 and the P/V
// letter, HALT, R across block repeats, the bus acknowledge codes, the memory
// refresh address and the setters an instruction calls.
namespace corvalis {
namespace {

constexpr int kAt = 0x4000;  // where the instruction under test lies

// Places bytes at kAt and runs them as the execute phase does, PC past them.
void RunAt(Machine& m, std::initializer_list<int> bytes) {
    int a = kAt;
    for (int b : bytes) m.ram.poke(a++, b);
    // A two-byte code leaves PC at 4002H; the instruction's own address reaches the executor only
    // through the argument below.
    m.regs.SetRegPC(a);
    ExecuteInstruction(m, kAt);
}

// One row: setup prepares the machine, the bytes run once, and F is compared as a whole byte. The
// letter is V before setup, so a row that must show a kept or replaced letter sets P first.
struct FCase {
    const char* name;
    std::function<void(Machine&)> setup;
    std::initializer_list<int> bytes;
    int f;        // F afterwards, bits 5 and 3 included
    char letter;  // under F bit 2 afterwards
};

TEST(Executors, FlagBitsFiveAndThreeAndTheLetter) {
    const FCase cases[] = {
        {"POP AF loads bits 5 and 3, keeps the letter",
         [](Machine& m) {
             // POP AF takes F from the byte at SP, here 28H, and A from the one above. With P set
             // beforehand, a POP that reset the letter to V would be noticed.
             m.regs.SetRegSP(0x8000);
             m.ram.poke(0x8000, 0x28);
             m.regs.setFPVLetter('P');
         },
         {0xF1},
         0x28,
         'P'},
        {"EX AF,AF' brings F' and its letter",
         [](Machine& m) {
             // Both F' and its letter differ from what F starts with, so an exchange that moved
             // only the byte would fail on the letter.
             m.regs.SetRegFt(0x2A);
             m.regs.setFtPVLetter('P');
         },
         {0x08},
         0x2A,
         'P'},
        {"SCF clears H and N, and with them bits 5 and 3",
         [](Machine& m) { m.regs.SetRegF(0x28); },
         {0x37},
         0x01,
         'V'},
        {"CCF copies C into H and clears N",
         [](Machine& m) { m.regs.SetRegF(0x29); },
         {0x3F},
         0x10,
         'V'},
        {"CPL sets H and N and keeps bits 5 and 3",
         [](Machine& m) { m.regs.SetRegF(0x28); },
         {0x2F},
         0x3A,
         'V'},
        {"DAA reads parity", [](Machine& m) { m.regs.SetRegA(0x15); }, {0x27}, 0x00, 'P'},
        {"IN F,(C) of FFH",
         [](Machine& m) { m.ports.INPortTable[0x10] = 0xFF; },
         {0xED, 0x70},
         0x81,
         'P'},
        {"IN F,(C) of 00H",
         [](Machine& m) { m.ports.INPortTable[0x10] = 0x00; },
         {0xED, 0x70},
         0x40,
         'P'},
        {"IN F,(C) of 04H",
         [](Machine& m) { m.ports.INPortTable[0x10] = 0x04; },
         {0xED, 0x70},
         0x00,
         'P'},
        {"INI sets Z and N only",
         [](Machine& m) {
             // INI counts B from 2 to 1, so Z is cleared and N set: FFH less 40H is BFH. Starting
             // with all bits set shows that the other flags and bits 5 and 3 are left alone.
             m.regs.SetRegF(0xFF);
             m.regs.SetRegB(2);
         },
         {0xED, 0xA2},
         0xBF,
         'V'},
        {"OUTI with B = 1 ends with Z",
         [](Machine& m) { m.regs.SetRegB(1); },
         {0xED, 0xA3},
         0x42,
         'V'},
        {"LD A,I: P/V is IFF2, as an overflow",
         [](Machine& m) {
             m.regs.SetIFF2(true);
             m.regs.SetRegI(0x80);
             m.regs.setFPVLetter('P');
         },
         {0xED, 0x57},
         0x84,
         'V'},
        {"NEG of 80H overflows", [](Machine& m) { m.regs.SetRegA(0x80); }, {0xED, 0x44}, 0x87, 'V'},
        {"LDI with BC = 2 leaves P/V set",
         [](Machine& m) { m.regs.SetRegC(2); },
         {0xED, 0xA0},
         0x04,
         'V'},
        {"BIT 7,A keeps S, P/V, C; clears bits 5 and 3",
         [](Machine& m) {
             // The tested bit is 1, so Z goes, H stays set, and clearing N takes bits 5 and 3
             // along: FFH less 40H, 02H and 28H is 95H.
             m.regs.SetRegA(0x80);
             m.regs.SetRegF(0xFF);
         },
         {0xCB, 0x7F},
         0x95,
         'V'},
        {"SLA A of 80H",
         [](Machine& m) {
             // 80H shifted left leaves 00H and moves bit 7 into C: Z, even parity and C make 40H +
             // 04H + 01H = 45H.
             m.regs.SetRegA(0x80);
             m.regs.SetRegF(0xFF);
         },
         {0xCB, 0x27},
         0x45,
         'P'},
        {"RES keeps F whole", [](Machine& m) { m.regs.SetRegF(0x28); }, {0xCB, 0x80}, 0x28, 'V'},
        {"RLD reads parity", [](Machine& m) { m.regs.SetRegA(0x30); }, {0xED, 0x6F}, 0x04, 'P'},
    };
    for (const auto& c : cases) {
        Machine m;
        // Port 10H is the one the IN F,(C) rows fill. These values come before setup so that a row
        // can replace them: the LDI row sets C to 2, which makes BC = 2.
        m.regs.SetRegC(0x10);
        m.regs.SetRegH(0x90);  // (HL) away from the instruction
        c.setup(m);
        RunAt(m, c.bytes);
        EXPECT_EQ(m.regs.F(), c.f) << c.name;
        EXPECT_EQ(m.regs.FPVLetter(), c.letter) << c.name;
        // An ED code that is not executed would turn the bus acknowledge on, so this shows that
        // the row's instruction really ran.
        EXPECT_FALSE(m.Busack()) << c.name;
    }
}

TEST(Executors, HaltLightsTheLampCountsRAndStays) {
    Machine m;
    m.ram.poke(kAt, 0x76);
    m.regs.SetRegPC(kAt);  // the fetch of HALT does not move PC
    // Three runs take R through FFH and 00H to 01H. If bit 7 were held, as in a seven-bit count, R
    // would end at 81H.
    m.regs.SetRegR(0xFE);
    for (int i = 0; i < 3; ++i) ExecuteInstruction(m, kAt);
    EXPECT_TRUE(m.regs.lamp(Lamp::Halt));
    EXPECT_EQ(m.regs.PC(), kAt);
    EXPECT_EQ(m.regs.R(), 0x01) << "all eight bits of R count";
}

TEST(Executors, BlockRepeatCountsROnceAndMovesPCAtTheEnd) {
    const struct {
        const char* name;
        // b and c are the starting B and C. The count drops before it is tested for zero, so 0
        // means the full range: 65536 passes for BC, 256 for B alone.
        int op, b, c, passes;
    } cases[] = {
        {"LDIR with BC = 3", 0xB0, 0, 3, 3},
        {"CPDR with BC = 0 runs 65536 passes", 0xB9, 0, 0, 65536},
        {"INIR with B = 0 runs 256 passes", 0xB2, 0, 0x10, 256},
        {"OTDR with B = 2", 0xBB, 2, 0x10, 2},
        {"CPIR without a match", 0xB1, 0, 4, 4},
    };
    for (const auto& c : cases) {
        Machine m;
        // RunAt cannot serve here: it would put PC past the bytes, and the loop below would end
        // before its first pass.
        m.ram.poke(kAt, 0xED);
        m.ram.poke(kAt + 1, c.op);
        m.regs.SetRegPC(kAt);  // a repeat's fetch leaves PC on it
        m.regs.SetRegB(c.b);
        m.regs.SetRegC(c.c);
        m.regs.SetRegH(0x80);
        m.regs.SetRegD(0x90);
        // CPDR with BC = 0 also reads the instruction's own bytes, EDH and B9H. These differ from
        // 55H too; a match would end the repeat early.
        m.regs.SetRegA(0x55);  // the RAM at HL holds 00H, no match
        m.regs.SetRegR(0x7F);
        int passes = 0;
        // The limit lies above the longest case, 65536, so a repeat that never moves PC fails the
        // count instead of hanging the test.
        while (m.regs.PC() == kAt && passes < 70000) {
            ExecuteInstruction(m, kAt);
            ++passes;
        }
        EXPECT_EQ(passes, c.passes) << c.name;
        EXPECT_EQ(m.regs.PC(), kAt + 2) << c.name;
        // The step from 7FH to 80H is the same for 2 passes and for 65536. Counting each pass
        // would leave LDIR with BC = 3 at 82H.
        EXPECT_EQ(m.regs.R(), 0x80) << c.name;
    }
}

// Every ED operation byte outside the sixty executed ones stops the processor
// and changes nothing else.
TEST(Executors, UnexecutedEDCodesTurnTheBusAcknowledgeOn) {
    auto executed = [](int op) {
        static const std::string kExecuted =
            "40-4B 4D 4F 50-53 56-5B 5E 5F 60-63 67-6B 6F 70-73 78-7B A0-A3 A8-AB B0-B3 B8-BB";
        // An item is two hex digits and a separator, so i steps by 3, and by 3 more for a range:
        // in "40-4B 4D" it goes from 0 to 6, where 4DH starts. Both ends of a range belong to it.
        for (std::size_t i = 0; i < kExecuted.size(); i += 3) {
            const int low = std::stoi(kExecuted.substr(i, 2), nullptr, 16);
            int high = low;
            if (kExecuted[i + 2] == '-') {
                high = std::stoi(kExecuted.substr(i + 3, 2), nullptr, 16);
                i += 3;
            }
            if (op >= low && op <= high) return true;
        }
        return false;
    };
    int count = 0;
    for (int op = 0; op < 256; ++op) {
        Machine m;
        m.regs.SetRegA(0x12);
        m.regs.SetRegF(0x34);
        m.regs.SetRegB(0x01);
        m.regs.SetRegC(0x02);
        m.regs.SetRegH(0x80);
        m.regs.SetRegSP(0x9000);
        m.regs.SetRegR(0x40);
        // The last two bytes are the operand 8000H for the loads that take an address; for shorter
        // codes they are just skipped by PC.
        RunAt(m, {0xED, op, 0x00, 0x80});
        if (executed(op)) {
            EXPECT_FALSE(m.Busack()) << std::hex << op;
            continue;
        }
        ++count;
        EXPECT_TRUE(m.Busack()) << std::hex << op;
        EXPECT_EQ(m.regs.A(), 0x12) << std::hex << op;
        EXPECT_EQ(m.regs.F(), 0x34) << std::hex << op;
        EXPECT_EQ(m.regs.BC(), 0x0102) << std::hex << op;
        EXPECT_EQ(m.regs.HL(), 0x8000) << std::hex << op;
        EXPECT_EQ(m.regs.SP(), 0x9000) << std::hex << op;
        // PC stays where RunAt put it, past all four bytes: an unexecuted code neither moves it
        // back nor jumps.
        EXPECT_EQ(m.regs.PC(), kAt + 4) << std::hex << op;
        EXPECT_EQ(m.regs.R(), 0x40) << std::hex << op;
        EXPECT_FALSE(m.regs.IMFa()) << std::hex << op;
        // C is 02H, so an output through (C) would land in this entry; RAM at 8000H is where both
        // HL and the operand point.
        EXPECT_EQ(m.ports.OUTPortTable[2], 0) << std::hex << op;
        EXPECT_EQ(m.ram.RAM(0x8000), 0) << std::hex << op;
    }
    // 256 codes less the 60 in the list; a misread range would change this number.
    EXPECT_EQ(count, 196);
}

// A 16-bit store can wrap around the address space while the view is refreshed with a single
// address. PUSH with SP = 0001H puts the high byte at 0000H and the low byte at FFFFH, so the top
// page must redraw once and the bottom page not at all.
TEST(Executors, OneRefreshWithTheOperandAddress) {
    // The page at line FFFH with one line shows FFF0H..FFFFH (and 10000H),
    // not 0000H; the page at line 0 with no lines shows 0000H alone.
    constexpr int kTop = 0xFFF, kBottom = 0;
    const struct {
        const char* name;
        std::function<void(RegisterFile&)> setup;
        std::initializer_list<int> bytes;
        int pageStart, pageLines, redraws;
    } cases[] = {
        {"PUSH with SP = 0001H refreshes with FFFFH",
         [](RegisterFile& r) { r.SetRegSP(1); },
         {0xC5},
         kTop,
         1,
         1},
        {"... and not with 0000H, where its high byte went",
         [](RegisterFile& r) { r.SetRegSP(1); },
         {0xC5},
         kBottom,
         0,
         0},
        {"PUSH writes two bytes on the page and refreshes once",
         [](RegisterFile& r) { r.SetRegSP(0xFFF2); },
         {0xD5},
         kTop,
         1,
         1},
        {"RST with SP = 0001H refreshes with FFFFH",
         [](RegisterFile& r) { r.SetRegSP(1); },
         {0xFF},
         kTop,
         1,
         1},
        {"LD (FFFFH),HL refreshes with FFFFH",
         [](RegisterFile&) {},
         {0x22, 0xFF, 0xFF},
         kTop,
         1,
         1},
        {"... and not with 0000H", [](RegisterFile&) {}, {0x22, 0xFF, 0xFF}, kBottom, 0, 0},
        {"LD (FFFFH),BC refreshes with FFFFH",
         [](RegisterFile&) {},
         {0xED, 0x43, 0xFF, 0xFF},
         kTop,
         1,
         1},
        {"EX (SP),HL refreshes with SP",
         [](RegisterFile& r) { r.SetRegSP(0xFFFF); },
         {0xE3},
         kTop,
         1,
         1},
        {"INC (HL)", [](RegisterFile& r) { r.SetRegHL(0xFFF8); }, {0x34}, kTop, 1, 1},
        {"RES 0,(HL) at FFFFH",
         [](RegisterFile& r) { r.SetRegHL(0xFFFF); },
         {0xCB, 0x86},
         kTop,
         1,
         1},
        {"BIT 0,(HL) writes nothing",
         [](RegisterFile& r) { r.SetRegHL(0xFFF0); },
         {0xCB, 0x46},
         kTop,
         1,
         0},
        {"LDI refreshes with DE",
         [](RegisterFile& r) {
             // DE lies on the watched page, so the byte LDI stores there must cause the one
             // redraw.
             r.SetRegDE(0xFFF4);
             r.SetRegBC(1);
         },
         {0xED, 0xA0},
         kTop,
         1,
         1},
        {"CPI writes nothing",
         [](RegisterFile& r) { r.SetRegHL(0xFFF0); },
         {0xED, 0xA1},
         kTop,
         1,
         0},
        {"RLD refreshes with HL",
         [](RegisterFile& r) { r.SetRegHL(0xFFF0); },
         {0xED, 0x6F},
         kTop,
         1,
         1},
        {"CALL not taken writes nothing",
         [](RegisterFile& r) {
             // SP lies on the watched page, so a pushed return address would show as a redraw. F =
             // 0 leaves Z clear, and CALL Z is not taken.
             r.SetRegSP(0xFFF8);
             r.SetRegF(0);
         },
         {0xCC, 0x00, 0x00},
         kTop,
         1,
         0},
    };
    for (const auto& c : cases) {
        Machine m;
        test::CountingMemoryPage page(c.pageStart, c.pageLines);
        m.attachMemoryView(&page);
        m.frame.MemoryFormVisible = true;
        // The page is already attached here, so the rows that expect 0 also show that neither
        // setting registers nor RunAt's pokes at 4000H redraw it.
        c.setup(m.regs);
        RunAt(m, c.bytes);
        EXPECT_EQ(page.redraws, c.redraws) << c.name;
    }
}

// Counts the setter calls the register view is told of.
struct SetterCount : RegisterView {
    // Indexed by the value of Reg, so each enumerator reported must stay below 32.
    int calls[32] = {};
    void RegisterChanged(Reg reg) override { ++calls[static_cast<int>(reg)]; }
    void LampChanged(Lamp) override {}
    void InPortChanged() override {}
    void OutPortChanged() override {}
    int total() const {
        int n = 0;
        for (int c : calls) n += c;
        return n;
    }
};

TEST(Executors, LoadOfARegisterIntoItselfAndAndAOrACallNoSetterOfA) {
    // The codes are 9 apart, one for each register loaded into itself; 76H, which would fall in
    // the gap, is HALT.
    for (int op : {0x40, 0x49, 0x52, 0x5B, 0x64, 0x6D, 0x7F}) {
        Machine m;
        SetterCount view;
        m.regs.attachView(&view);
        RunAt(m, {op});
        // This one call is RunAt's own SetRegPC. A total of 1 therefore means that the load itself
        // reported nothing, not even the count in R.
        EXPECT_EQ(view.calls[static_cast<int>(Reg::PC)], 1) << std::hex << op;
        EXPECT_EQ(view.total(), 1) << "LD r,r " << std::hex << op;
    }
    // AND A and OR A give back A unchanged, so only the flags need writing.
    for (int op : {0xA7, 0xB7}) {
        Machine m;
        SetterCount view;
        m.regs.attachView(&view);
        RunAt(m, {op});
        EXPECT_EQ(view.calls[static_cast<int>(Reg::A)], 0) << std::hex << op;
        EXPECT_GT(view.calls[static_cast<int>(Reg::F)], 0) << std::hex << op;
    }
}

// An operation works out F and writes it once, so an attached view is told
// of F once, and of the P/V letter once when the operation writes P/V. (An
// instruction that writes RAM refreshes the views as well; none is here.)
TEST(Executors, AnOperationTellsTheViewOfFOnce) {
    const struct {
        const char* name;
        std::initializer_list<int> bytes;
        // Expected notifications of the P/V letter: 0 for operations that leave P/V as it was,
        // such as RLCA or OUTI, otherwise 1.
        int letters;
    } cases[] = {
        {"ADD A,B", {0x80}, 1},
        {"ADC A,n", {0xCE, 0x12}, 1},
        {"SBC A,(HL) reads RAM only", {0x9E}, 1},
        {"AND n", {0xE6, 0x0F}, 1},
        {"XOR A", {0xAF}, 1},
        {"CP n", {0xFE, 0x40}, 1},
        {"INC B", {0x04}, 1},
        {"DEC C", {0x0D}, 1},
        {"RLCA keeps P/V", {0x07}, 0},
        {"DAA", {0x27}, 1},
        {"CPL", {0x2F}, 0},
        {"SCF", {0x37}, 0},
        {"CCF", {0x3F}, 0},
        {"ADD HL,BC", {0x09}, 0},
        {"RLC B", {0xCB, 0x00}, 1},
        {"SRL A", {0xCB, 0x3F}, 1},
        {"BIT 3,A keeps P/V", {0xCB, 0x5F}, 0},
        {"ADC HL,DE", {0xED, 0x5A}, 1},
        {"SBC HL,BC", {0xED, 0x42}, 1},
        {"NEG", {0xED, 0x44}, 1},
        {"IN B,(C)", {0xED, 0x40}, 1},
        {"IN F,(C)", {0xED, 0x70}, 1},
        {"LD A,I", {0xED, 0x57}, 1},
        {"CPI", {0xED, 0xA1}, 1},
        {"OUTI", {0xED, 0xA3}, 0},
        {"ADD IX,BC", {0xDD, 0x09}, 0},
        {"INC IXH", {0xDD, 0x24}, 1},
        {"ADD A,(IX+5)", {0xDD, 0x86, 0x05}, 1},
        {"BIT 0,(IX+5)", {0xDD, 0xCB, 0x05, 0x46}, 0},
    };
    for (const auto& c : cases) {
        Machine m;
        // HL and IX point at 8000H, so memory operands are read well away from the instruction at
        // 4000H.
        m.regs.SetRegH(0x80);
        m.regs.SetRegIX(0x8000);
        m.regs.SetRegB(0x02);
        SetterCount view;
        // Attached after the registers are loaded, so that those setter calls are not counted;
        // RunAt's PC call is counted under PC and does not disturb the two checks.
        m.regs.attachView(&view);
        RunAt(m, c.bytes);
        EXPECT_EQ(view.calls[static_cast<int>(Reg::F)], 1) << c.name;
        EXPECT_EQ(view.calls[static_cast<int>(Reg::FPVLetter)], c.letters) << c.name;
    }
}

}  // namespace
}  // namespace corvalis
