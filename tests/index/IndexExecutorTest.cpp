/*
 * Runs single IX and IY instructions on a fresh Machine and checks the state they leave. For codes
 * that must stop the processor, registers and RAM are first filled with marks and afterwards
 * compared with them, so a side effect shows up. Two tables then cover codes that do execute: one
 * gives the exact F and P/V letter, the other the number of redraws that an attached memory view
 * counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>

#include "core/Executors.h"
#include "core/Machine.h"
#include "support/FakeViews.h"

// What the comparison with z80ex cannot see for the IX and IY instructions:
// the codes that turn the bus acknowledge on, F bits 5 and 3 with the P/V
// letter, and the address of the memory refresh.
namespace corvalis {
namespace {

// Lies outside 7F80H to 90FFH, the range that Mark fills, so placing the code does not disturb the
// marks.
constexpr int kAt = 0x4000;

// Puts the bytes into RAM from kAt on and executes the one instruction there. PC is set first,
// behind all bytes given, even if the instruction is shorter than that.
void RunAt(Machine& m, std::initializer_list<int> bytes) {
    int a = kAt;
    for (int b : bytes) m.ram.poke(a++, b);
    m.regs.SetRegPC(a);
    ExecuteInstruction(m, kAt);
}

// A machine whose registers and RAM hold marks that any change would disturb.
void Mark(Machine& m) {
    m.regs.SetRegA(0x12);
    m.regs.SetRegF(0x34);
    m.regs.SetRegBC(0x5678);
    m.regs.SetRegDE(0x9ABC);
    m.regs.SetRegHL(0xDEF0);
    m.regs.SetRegIX(0x8000);
    m.regs.SetRegIY(0x9000);
    m.regs.SetRegSP(0xA000);
    // The range covers IX and IY with each displacement from -80H to +7FH. Since 7 is odd, the low
    // byte of a * 7 takes 256 different values before it repeats, so neighbouring bytes differ;
    // address 8005H, for example, holds 23H.
    for (int a = 0x7F80; a < 0x9100; ++a) m.ram.poke(a, a * 7);
}

// Compares the machine with what Mark set and requires the bus acknowledge to be on. The text and
// code go into each message, because the callers run through hundreds of codes.
void ExpectMarked(const Machine& m, const char* what, int code) {
    EXPECT_TRUE(m.Busack()) << what << std::hex << code;
    EXPECT_EQ(m.regs.A(), 0x12) << what << std::hex << code;
    EXPECT_EQ(m.regs.F(), 0x34) << what << std::hex << code;
    EXPECT_EQ(m.regs.BC(), 0x5678) << what << std::hex << code;
    EXPECT_EQ(m.regs.DE(), 0x9ABC) << what << std::hex << code;
    EXPECT_EQ(m.regs.HL(), 0xDEF0) << what << std::hex << code;
    EXPECT_EQ(m.regs.IX(), 0x8000) << what << std::hex << code;
    EXPECT_EQ(m.regs.IY(), 0x9000) << what << std::hex << code;
    EXPECT_EQ(m.regs.SP(), 0xA000) << what << std::hex << code;
    for (int a = 0x7F80; a < 0x9100; ++a) {
        if (m.ram.RAM(a) != (a * 7 & 0xFF)) {
            ADD_FAILURE() << what << std::hex << code << " wrote " << a;
            // One changed address is enough; without the break a wrong block write would report
            // thousands.
            break;
        }
    }
}

// The second bytes that do not use H, L or (HL) in their unprefixed form, the
// prefixes and EX DE,HL and HALT among them, stop the processor.
TEST(IndexExecutors, UnhandledSecondBytesTurnTheBusAcknowledgeOn) {
    const std::set<int> handled = {
        0x09, 0x19, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x34,
        0x35, 0x36, 0x39, 0x44, 0x45, 0x46, 0x4C, 0x4D, 0x4E, 0x54, 0x55, 0x56, 0x5C, 0x5D, 0x5E,
        0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E,
        0x6F, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77, 0x7C, 0x7D, 0x7E, 0x84, 0x85, 0x86, 0x8C,
        0x8D, 0x8E, 0x94, 0x95, 0x96, 0x9C, 0x9D, 0x9E, 0xA4, 0xA5, 0xA6, 0xAC, 0xAD, 0xAE, 0xB4,
        0xB5, 0xB6, 0xBC, 0xBD, 0xBE, 0xCB, 0xE1, 0xE3, 0xE5, 0xE9, 0xF9};
    int stops = 0;
    for (int prefix : {0xDD, 0xFD}) {
        for (int s = 0; s < 256; ++s) {
            Machine m;
            Mark(m);
            // The two extra bytes serve as operands for codes that take them. With s = CBH they
            // form RLC (IX+5) or RLC (IY+5), which is a handled code.
            RunAt(m, {prefix, s, 0x05, 0x06});
            // For a handled code the test asks just that it does not stop the processor; its
            // effects are not compared here.
            if (handled.count(s)) {
                EXPECT_FALSE(m.Busack()) << std::hex << prefix << " " << s;
                continue;
            }
            ++stops;
            ExpectMarked(m, prefix == 0xDD ? "DD " : "FD ", s);
            // PC stays where RunAt put it, behind the four bytes.
            EXPECT_EQ(m.regs.PC(), kAt + 4) << std::hex << s;
        }
    }
    // The set has 86 codes, which leaves 256 - 86 = 170 for each prefix. The count fails if the
    // set gains or loses an entry.
    EXPECT_EQ(stops, 2 * 170);
}

// BIT with a register field (not 6) is not executed, and changes not even F.
TEST(IndexExecutors, BitWithARegisterFieldTurnsTheBusAcknowledgeOn) {
    int stops = 0;
    for (int prefix : {0xDD, 0xFD}) {
        for (int op = 0x40; op < 0x80; ++op) {
            Machine m;
            Mark(m);
            RunAt(m, {prefix, 0xCB, 0x05, op});
            if ((op & 7) == 6) {
                EXPECT_FALSE(m.Busack()) << std::hex << op;
                continue;
            }
            ++stops;
            ExpectMarked(m, prefix == 0xDD ? "DD CB " : "FD CB ", op);
        }
    }
    // Of the 64 codes from 40H to 7FH, 8 have the field 6, which leaves 56 for each prefix.
    EXPECT_EQ(stops, 2 * 56);
}

TEST(IndexExecutors, FlagBitsFiveAndThreeAndTheLetter) {
    const struct {
        const char* name;
        std::function<void(Machine&)> setup;
        std::initializer_list<int> bytes;
        // The whole F register expected afterwards, bits 5 and 3 (28H) included.
        int f;
        // Tells whether P/V was last set as parity, 'P', or as overflow, 'V'. Instructions that
        // leave P/V alone must leave the letter alone too.
        char letter;
    } cases[] = {
        {"RLC (IX+d) on 80H clears bits 5 and 3",
         [](Machine& m) {
             // 80H rotates to 01H with carry. One set bit is odd parity, so P/V is 0 and F is the
             // carry alone, 01H.
             m.ram.poke(0x8005, 0x80);
             m.regs.SetRegF(0x28);
         },
         {0xDD, 0xCB, 0x05, 0x06},
         0x01,
         'P'},
        {"SUB IXU of 81H from 70H keeps both bits",
         [](Machine& m) {
             // 70H - 81H gives EFH with a borrow: S, H, V, N and C make 97H, and the kept bits 28H
             // bring it to BFH.
             m.regs.SetRegA(0x70);
             m.regs.SetRegIX(0x8100);
             m.regs.SetRegF(0x28);
         },
         {0xDD, 0x94},
         0xBF,
         'V'},
        {"DEC (IY+d) to 7FH keeps both bits",
         [](Machine& m) {
             // 80H - 1 gives 7FH: H, V and N make 16H, and with 28H kept F is 3EH.
             m.ram.poke(0x9005, 0x80);
             m.regs.SetRegF(0x28);
         },
         {0xFD, 0x35, 0x05},
         0x3E,
         'V'},
        {"INC IXL clears both bits",
         [](Machine& m) { m.regs.SetRegF(0x28); },
         {0xDD, 0x2C},
         0x00,
         'V'},
        {"ADD IX,BC keeps S, Z, P/V and clears both bits",
         [](Machine& m) {
             // 8000H + 0100H carries out of neither bit 11 nor bit 15, so H and C are 0. ECH loses
             // bits 5 and 3 and becomes C4H. The letter is set to 'P' so that a wrong change to
             // 'V' would show.
             m.regs.SetRegF(0xEC);
             m.regs.setFPVLetter('P');
         },
         {0xDD, 0x09},
         0xC4,
         'P'},
        {"AND (IX+d) reads parity",
         [](Machine& m) {
             // FFH AND 03H is 03H, with two bits set: even parity gives P/V, and with H that makes
             // 14H.
             m.ram.poke(0x8005, 0xFF);
             m.regs.SetRegA(0x03);
         },
         {0xDD, 0xA6, 0x05},
         0x14,
         'P'},
        {"BIT 7,(IY+d) on 80H keeps S, P/V, C and the letter",
         [](Machine& m) {
             // Bit 7 is set, so Z is cleared. H is set, N and bits 5 and 3 are cleared and the
             // rest is kept: FFH becomes 95H.
             m.ram.poke(0x9005, 0x80);
             m.regs.SetRegF(0xFF);
         },
         {0xFD, 0xCB, 0x05, 0x7E},
         0x95,
         'V'},
        {"SET keeps F whole",
         [](Machine& m) { m.regs.SetRegF(0x28); },
         {0xDD, 0xCB, 0x05, 0xC6},
         0x28,
         'V'},
    };
    for (const auto& c : cases) {
        Machine m;
        m.regs.SetRegIX(0x8000);
        m.regs.SetRegIY(0x9000);
        m.regs.SetRegBC(0x0100);
        // Comes after the defaults so that a case can replace them, as the SUB case does with IX.
        c.setup(m);
        RunAt(m, c.bytes);
        EXPECT_EQ(m.regs.F(), c.f) << c.name;
        EXPECT_EQ(m.regs.FPVLetter(), c.letter) << c.name;
        EXPECT_FALSE(m.Busack()) << c.name;
    }
}

// A 16-bit store or a push writes two bytes but must redraw once, for one address. PUSH IX with SP
// = 0001H writes 0000H and then FFFFH, and the view is refreshed for FFFFH, the final SP.
// Displacements are signed and addresses wrap at 64K: FFF0H + 20H is 0010H, and FFH as
// displacement means -1.
TEST(IndexExecutors, OneRefreshWithTheAddressWritten) {
    // Pages that show one address each (no lines: Start x 16 alone), and the
    // page from FFF0H that shows FFFFH but not 0000H.
    const struct {
        const char* name;
        int ix, sp;
        std::initializer_list<int> bytes;
        // The first line shown, as address / 16, then the line count, then how many redraws the
        // instruction must cause on that page.
        int pageStart, pageLines, redraws;
    } cases[] = {
        {"LD (IX+20H),B with IX = FFF0H writes 0010H", 0xFFF0, 0, {0xDD, 0x70, 0x20}, 1, 0, 1},
        {"LD (IX+1),n with IX = FFFFH writes 0000H", 0xFFFF, 0, {0xDD, 0x36, 0x01, 0x55}, 0, 0, 1},
        {"INC (IX-1) with IX = 0000H writes FFFFH", 0x0000, 0, {0xDD, 0x34, 0xFF}, 0xFFF, 1, 1},
        {"LD (FFFFH),IX refreshes with FFFFH", 0x1234, 0, {0xDD, 0x22, 0xFF, 0xFF}, 0xFFF, 1, 1},
        {"... not with 0000H", 0x1234, 0, {0xDD, 0x22, 0xFF, 0xFF}, 0, 0, 0},
        {"PUSH IX with SP = 0001H refreshes with FFFFH", 0x1234, 1, {0xDD, 0xE5}, 0xFFF, 1, 1},
        {"PUSH IX on one page refreshes once", 0x1234, 0xFFF4, {0xDD, 0xE5}, 0xFFF, 1, 1},
        {"EX (SP),IX refreshes with SP", 0x1234, 0xFFFF, {0xDD, 0xE3}, 0xFFF, 1, 1},
        {"RL (IX+1) with IX = FFFFH writes 0000H", 0xFFFF, 0, {0xDD, 0xCB, 0x01, 0x16}, 0, 0, 1},
        {"RES B,0,(IX-1) with IX = 0 writes FFFFH",
         0x0000,
         0,
         {0xDD, 0xCB, 0xFF, 0x80},
         0xFFF,
         1,
         1},
        {"SET 4,(IX+0) with the bit already set still writes",
         0x0010,
         0,
         {0xDD, 0xCB, 0x00, 0xE6},
         1,
         0,
         1},
        {"BIT 0,(IX+0) writes nothing", 0x0010, 0, {0xDD, 0xCB, 0x00, 0x46}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        Machine m;
        test::CountingMemoryPage page(c.pageStart, c.pageLines);
        // The view is attached and marked visible before the instruction runs, so that its refresh
        // has a page to reach.
        m.attachMemoryView(&page);
        m.frame.MemoryFormVisible = true;
        m.regs.SetRegIX(c.ix);
        m.regs.SetRegSP(c.sp);
        // 10H has bit 4 set already, which the SET 4 case needs in order to write back an equal
        // value. This poke must not count as a redraw: the BIT case shows this address and expects
        // 0.
        m.ram.poke(0x0010, 0x10);
        RunAt(m, c.bytes);
        EXPECT_EQ(page.redraws, c.redraws) << c.name;
    }
}

}  // namespace
}  // namespace corvalis
