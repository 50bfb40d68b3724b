/*
 * Checks how text typed at a register label becomes a write to the machine. The label's key, such
 * as "bc hex", gives the entry mode, and the mode decides which characters pass the filter. The
 * text is then read as a number within the key's range, and the commit writes it to registers, RAM
 * or ports, or hands it to a callback for PC. The tests follow that path in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Machine.h"
#include "runcontrol/RegisterEntry.h"

namespace corvalis {
namespace {

// The filter judges a character without its place, so a minus passes anywhere in decimal, as in
// -123-. A misplaced one is refused later, when the number is read.
TEST(RegisterEntry, KeyFilterLetsThroughWhatEachModeTakes) {
    struct Case {
        const char* why;
        EntryMode mode;
        char typed;
        char entered;  // 0: dropped
    };
    const Case cases[] = {
        {"digit in dec", EntryMode::Dec, '7', '7'},
        {"digit in hex", EntryMode::Hex, '0', '0'},
        {"minus anywhere in dec", EntryMode::Dec, '-', '-'},
        {"minus dropped in hex", EntryMode::Hex, '-', 0},
        {"lower-case hex letter upper-cased", EntryMode::Hex, 'a', 'A'},
        {"upper-case hex letter", EntryMode::Hex, 'F', 'F'},
        {"G is no hex digit", EntryMode::Hex, 'G', 0},
        {"g is no hex digit", EntryMode::Hex, 'g', 0},
        {"letters dropped in dec", EntryMode::Dec, 'A', 0},
        {"plus is not taken", EntryMode::Dec, '+', 0},
        {"blank dropped", EntryMode::Hex, ' ', 0},
        {"control character dropped", EntryMode::Dec, '\t', 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterEntryChar(c.mode, c.typed), c.entered) << c.why << " ('" << c.typed << "')";
    }
    EXPECT_EQ(FilterEntryText(EntryMode::Hex, "1g2-h3 ab\n"), "123AB") << "pasted text filtered";
    EXPECT_EQ(FilterEntryText(EntryMode::Dec, "-12a 3-"), "-123-");
}

// A key that takes no entry gives no mode, and ReadEntryNumber refuses any text for it, as its "r
// dec" row shows.
TEST(RegisterEntry, ModeFollowsTheKey) {
    EXPECT_EQ(EntryModeOf("a dec"), EntryMode::Dec);
    EXPECT_EQ(EntryModeOf("bct hex"), EntryMode::Hex);
    EXPECT_EQ(EntryModeOf("hl idx"), EntryMode::Hex) << "memory words are typed in hex";
    EXPECT_EQ(EntryModeOf("pc"), EntryMode::Hex);
    EXPECT_EQ(EntryModeOf("in dec"), EntryMode::Dec);
    EXPECT_EQ(EntryModeOf("r dec"), std::nullopt) << "R cannot be entered";
    EXPECT_EQ(EntryModeOf("out idx"), std::nullopt) << "nor the OUT port's byte";
    EXPECT_EQ(EntryModeOf("f hex"), std::nullopt) << "nor F, which has only bit LEDs";
}

// Port keys stop at 32767, where "ix dec" goes on to 2147483647. In hex the limit is on the value,
// not the length: 000000001 is 1, while 80000000 is refused instead of turning negative. Text left
// from the other mode must fail as a whole: 1F at a decimal key may not yield its leading 1.
TEST(RegisterEntry, ReadsNumbersWithinEachKeysRange) {
    struct Case {
        const char* why;
        const char* key;
        const char* text;
        std::optional<int32_t> number;
    };
    const Case cases[] = {
        {"plain decimal", "a dec", "300", 300},
        {"negative decimal", "a dec", "-1", -1},
        {"leading zeros", "bc dec", "0007", 7},
        {"32-bit limit", "ix dec", "2147483647", 2147483647},
        {"32-bit low limit", "ix dec", "-2147483648", INT32_MIN},
        {"past 32 bits", "ix dec", "2147483648", std::nullopt},
        {"far past 32 bits", "a dec", "99999999999999999999", std::nullopt},
        {"lone minus", "a dec", "-", std::nullopt},
        {"minus after a digit", "a dec", "1-2", std::nullopt},
        {"two minus signs", "a dec", "--1", std::nullopt},
        {"hex letters left from a hex entry", "a dec", "1F", std::nullopt},
        {"port numbers are 16-bit", "in dec", "32767", 32767},
        {"past 16 bits for a port", "out dec", "32768", std::nullopt},
        {"negative port", "in dec", "-32768", -32768},
        {"hex", "a hex", "1FF", 0x1FF},
        {"hex limit", "sp hex", "7FFFFFFF", 0x7FFFFFFF},
        {"hex leading zeros do not count", "sp hex", "000000001", 1},
        {"hex past the limit", "sp hex", "80000000", std::nullopt},
        {"port hex limit", "in hex", "7FFF", 0x7FFF},
        {"port hex past the limit", "in hex", "8000", std::nullopt},
        {"port byte past the limit", "in idx", "8000", std::nullopt},
        {"minus left from a decimal entry", "a hex", "-1", std::nullopt},
        {"decimal digits read as hex", "pc", "10", 0x10},
        {"unknown key", "r dec", "1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadEntryNumber(c.key, c.text), c.number)
            << c.why << ": " << c.key << " \"" << c.text << "\"";
    }
}

struct Written {
    const char* why;
    const char* key;
    const char* text;
    std::vector<std::pair<Reg, int>> expect;
};

// A number too big for its register is cut to the low bits, not refused: 300 is 12CH and leaves
// 2CH, and 70000 is 11170H and leaves 11H in B and 70H in C. For negatives the high byte rounds
// down: -2 / 256 floors to -1, so it is FFH, where rounding toward zero would give 00H.
TEST(RegisterEntry, CommitWritesThroughTheSetters) {
    const Written cases[] = {
        {"-1 at A", "a dec", "-1", {{Reg::A, 0xFF}}},
        {"300 keeps the low byte", "a dec", "300", {{Reg::A, 0x2C}}},
        {"1FF at A's hex label", "a hex", "1FF", {{Reg::A, 0xFF}}},
        {"-1 at BC", "bc dec", "-1", {{Reg::B, 0xFF}, {Reg::C, 0xFF}}},
        {"65536 at BC", "bc dec", "65536", {{Reg::B, 0}, {Reg::C, 0}}},
        {"70000 at BC", "bc dec", "70000", {{Reg::B, 0x11}, {Reg::C, 0x70}}},
        {"12345 at BC's hex label", "bc hex", "12345", {{Reg::B, 0x23}, {Reg::C, 0x45}}},
        {"-2 at HL' floors the high byte", "hlt dec", "-2", {{Reg::Ht, 0xFF}, {Reg::Lt, 0xFE}}},
        {"primed byte", "et hex", "9A", {{Reg::Et, 0x9A}}},
        {"IX keeps 16 bits", "ix dec", "-1", {{Reg::IX, 0xFFFF}}},
        {"SP in hex", "sp hex", "12345", {{Reg::SP, 0x2345}}},
        {"I", "i dec", "257", {{Reg::I, 1}}},
        {"I in hex", "i hex", "80", {{Reg::I, 0x80}}},
    };
    for (const Written& c : cases) {
        Machine m;
        EXPECT_EQ(CommitRegisterEntry(m, c.key, c.text, nullptr), EntryResult::Written) << c.why;
        for (auto [reg, value] : c.expect) EXPECT_EQ(m.regs.value(reg), value) << c.why;
    }
}

// Rejection must come before the first write. 4294967296 is 2^32, whose low 16 bits are zero, so
// writing either half would put a 0 in place of the 12H or 34H in BC. HL points at a zero word, so
// a stray memory write would show too.
TEST(RegisterEntry, RejectedTextWritesNothing) {
    const struct {
        const char* why;
        const char* key;
        const char* text;
    } cases[] = {
        {"a pair past 32 bits is checked whole, no half written", "bc dec", "4294967296"},
        {"lone minus at a pair", "de dec", "-"},
        {"memory word past the hex limit", "hl idx", "FFFFFFFFF"},
        {"port past 16 bits", "in dec", "65536"},
        {"PC with a minus", "pc", "-1"},
    };
    for (const auto& c : cases) {
        Machine m;
        m.regs.SetRegBC(0x1234);
        m.regs.SetRegDE(0x5678);
        m.regs.SetRegHL(0x4000);
        bool pcEntered = false;
        EXPECT_EQ(CommitRegisterEntry(m, c.key, c.text, [&](int32_t) { pcEntered = true; }),
                  EntryResult::Rejected)
            << c.why;
        EXPECT_EQ(m.regs.BC(), 0x1234) << c.why;
        EXPECT_EQ(m.regs.DE(), 0x5678) << c.why;
        EXPECT_EQ(m.ram.word(0x4000), 0) << c.why;
        EXPECT_EQ(m.ports.INPortNumber, 0) << c.why;
        EXPECT_FALSE(pcEntered) << c.why;
    }
    Machine m;
    EXPECT_EQ(CommitRegisterEntry(m, "a dec", "", nullptr), EntryResult::Empty);
}

TEST(RegisterEntry, MemoryWordsGoLowByteFirstAndWrap) {
    Machine m;
    m.regs.SetRegHL(0xFFFF);
    EXPECT_EQ(CommitRegisterEntry(m, "hl idx", "1234", nullptr), EntryResult::Written);
    EXPECT_EQ(m.ram.RAM(0xFFFF), 0x34);
    EXPECT_EQ(m.ram.RAM(0x0000), 0x12) << "the high byte wraps to 0000H";

    m.regs.SetRegIY(0x2000);
    // DEH goes to 2000H and BCH to 2001H; the fifth digit, A, is dropped and must not spill into
    // 2002H.
    CommitRegisterEntry(m, "iy idx", "ABCDE", nullptr);
    EXPECT_EQ(m.ram.word(0x2000), 0xBCDE) << "the word keeps the low 16 bits";
    EXPECT_EQ(m.ram.RAM(0x2002), 0) << "nothing beyond the word";
    EXPECT_EQ(m.regs.IY(), 0x2000) << "the register itself is unchanged";
}

// The order counts: "in idx" sets the byte of the port that "in dec" chose before it, here FFH.
// Port numbers and bytes keep their low eight bits, so 1A5H gives A5H and 142H gives port 42H.
// Choosing an OUT port only brings up the byte already in its table.
TEST(RegisterEntry, PortKeysChooseAndSetPorts) {
    Machine m;
    CommitRegisterEntry(m, "in dec", "-1", nullptr);
    EXPECT_EQ(m.ports.INPortNumber, 0xFF) << "-1 chooses port FFH";
    CommitRegisterEntry(m, "in idx", "1A5", nullptr);
    EXPECT_EQ(m.ports.INPortData, 0xA5);
    EXPECT_EQ(m.ports.INPortTable[0xFF], 0xA5)
        << "the byte the port gives while no device holds it";
    m.ports.OUTPortTable[0x42] = 0x99;
    CommitRegisterEntry(m, "out hex", "142", nullptr);
    EXPECT_EQ(m.ports.OUTPortNumber, 0x42);
    EXPECT_EQ(m.ports.OUTPortData, 0x99) << "the byte last written to the port, nothing written";
}

// The digits are read as hex although the key does not say so. The starting -1 cannot come from an
// entry, since a minus is refused for this key, so it would show that the callback was not called.
TEST(RegisterEntry, PCGoesToTheRunControl) {
    Machine m;
    int32_t entered = -1;
    CommitRegisterEntry(m, "pc", "1234", [&](int32_t pc) { entered = pc; });
    EXPECT_EQ(entered, 0x1234);
}

}  // namespace
}  // namespace corvalis
