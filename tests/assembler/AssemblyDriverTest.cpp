/*
 * Pins down the exact listing text and memory bytes that short sources assemble to. Each case uses
 * a fresh AssemblyFixture, assembles one string and compares the whole listing, or just the body
 * after the status and symbol table, with rows built by Entry and FullLine. Bytes are read back
 * from the machine's RAM. Because whole strings are compared, a change to column widths, line ends
 * or error letters shows up here.
 */
#include <gtest/gtest.h>

#include "AssemblyFixture.h"

namespace corvalis {
namespace {

TEST(AssemblyDriver, EmptySourceListsFourLineEnds) {
    AssemblyFixture f;
    f.assemble("");
    EXPECT_TRUE(f.result.preprocessed);
    EXPECT_TRUE(f.result.successful);
    // With no symbols and no statements, the line ends are all that follows the status text.
    EXPECT_EQ(f.result.listing, kSuccess + "\r\n\r\n\r\n\r\n");
}

TEST(AssemblyDriver, TwoStatementsOnOneLine) {
    AssemblyFixture f;
    f.assemble("NOP HALT\r\nLDIR");
    // NOP takes address 0, HALT address 1 and LDIR the two bytes at 2 and 3.
    EXPECT_EQ(f.ram(0, 4), (std::vector<int>{0x00, 0x76, 0xED, 0xB0}));
    // Line ends go by source line and not by statement: NOP and HALT were written on one line, so
    // one line end follows the pair.
    EXPECT_EQ(f.result.listing, kSuccess + "\r\n\r\n\r\n" + Entry("0000", "00", ' ', "", "NOP") +
                                    Entry("0001", "76", ' ', "", "HALT") + "\r\n" +
                                    Entry("0002", "ED B0", ' ', "", "LDIR") + "\r\n");
}

TEST(AssemblyDriver, AProgramOfDirectives) {
    AssemblyFixture f;
    f.assemble(
        "        ORG 100H\r\n"
        "START:  nop\r\n"
        "        DB 1,2,3,4,5\r\n"
        "        DW 123H,START,5\r\n"
        "COUNT   EQU 10\r\n"
        "        DS 10\r\n"
        "        HALT ; stop");
    EXPECT_TRUE(f.result.successful);
    // One byte for NOP, five for DB and six for the three words of DW make twelve. Words are
    // stored low byte first, so 123H becomes 23 01 and START, at 100H, becomes 00 01.
    EXPECT_EQ(f.ram(0x100, 12),
              (std::vector<int>{0x00, 1, 2, 3, 4, 5, 0x23, 0x01, 0x00, 0x01, 5, 0}));
    // DS starts at 10CH and reserves 10 bytes without listing them, so HALT lands at 10CH + 10 =
    // 116H.
    EXPECT_EQ(f.ram(0x116, 1), (std::vector<int>{0x76}));
    // COUNT precedes START in the symbol table although START is defined first. ORG is listed at
    // the address in force before it, 0000. A data line holds four bytes, so the five of DB split
    // into 4 + 1 and the six of DW into 4 + 2, each part with its own address and operands.
    EXPECT_EQ(f.result.listing, kSuccess + "\r\n" + "000A COUNT          0100 START          " +
                                    "\r\n\r\n" + Entry("0000", "", ' ', "", "ORG  100H") + "\r\n" +
                                    Entry("0100", "00", ' ', "START:", "NOP") + "\r\n" +
                                    FullLine("0101", "01 02 03 04", ' ', "", "DB   1,2,3,4") +
                                    Entry("0105", "05", ' ', "", "DB   5") + "\r\n" +
                                    FullLine("0106", "23 01 00 01", ' ', "", "DW   123H,START") +
                                    Entry("010A", "05 00", ' ', "", "DW   5") + "\r\n" +
                                    Entry("010C", "", ' ', "COUNT", "EQU  10") + "\r\n" +
                                    Entry("010C", "", ' ', "", "DS   10") + "\r\n" +
                                    Entry("0116", "76", ' ', "", "HALT") + "; stop\r\n");
}

TEST(AssemblyDriver, SymbolRowsHoldFourEntries) {
    AssemblyFixture f;
    f.assemble("A: NOP\r\nB: NOP\r\nC: NOP\r\nD: NOP\r\nE: NOP");
    // Each entry is 20 characters wide: four hex digits, a blank, and the name padded to 15. The
    // fifth symbol therefore starts a second row, which ends after its single entry.
    const std::string table =
        "\r\n0000 A              0001 B              0002 C              "
        "0003 D              \r\n0004 E              \r\n\r\n";
    EXPECT_EQ(f.result.listing.substr(kSuccess.size(), table.size()), table);
}

TEST(AssemblyDriver, LabelColumnAndSymbolTableCutLongNames) {
    AssemblyFixture f;
    f.assemble("ABCDEFGHIJKLMNOP: NOP");
    // The table keeps 14 characters of the name, A to N, and the label column 11, A to K, before
    // the colon.
    EXPECT_EQ(f.result.listing, kSuccess + "\r\n0000 ABCDEFGHIJKLMN \r\n\r\n" +
                                    Entry("0000", "00", ' ', "ABCDEFGHIJK:", "NOP") + "\r\n");
}

TEST(AssemblyDriver, LabelsAloneJoinTheNextStatement) {
    // In the last case both BRKs fall on the address of NOP and cancel each other, so its entry
    // has no breakpoint marker.
    const struct {
        const char* source;
        std::string body;
        const char* why;
    } cases[] = {
        {"A1\r\nA2\r\nNOP", Entry("0000", "00", ' ', "A2:", "NOP") + "\r\n",
         "two lone labels: the later one shows"},
        {"L1\r\n; note\r\nNOP", "; note\r\n" + Entry("0000", "00", ' ', "L1:", "NOP") + "\r\n",
         "a comment line between label and statement"},
        {"NOP\r\nLOOP", Entry("0000", "00", ' ', "", "NOP") + "\r\n",
         "a label on the last line lists nothing"},
        {"BRK\r\nL: BRK\r\nNOP", Entry("0000", "00", ' ', "L:", "NOP") + "\r\n",
         "BRK lists nothing and hands its label on"},
    };
    for (const auto& c : cases) {
        AssemblyFixture f;
        f.assemble(c.source);
        EXPECT_TRUE(f.result.successful) << c.source << ": " << c.why;
        EXPECT_EQ(f.body(), c.body) << c.source << ": " << c.why;
    }
}

TEST(AssemblyDriver, UnknownMnemonics) {
    // A statement marked X places no bytes. In the second case FOO is taken as a label, which
    // makes A the unknown mnemonic and B its operand. In the third EI fills address 0, so the
    // stray 1 is reported at 0001.
    const struct {
        const char* source;
        std::string body;
        const char* why;
    } cases[] = {
        {"START: LDX A,B", Entry("0000", "", 'X', "START:", "LDX  A B") + "\r\n",
         "an unknown word after a label"},
        {"FOO A,B", Entry("0000", "", 'X', "FOO:", "A    B") + "\r\n",
         "a first word became a label, the next is reported"},
        {"EI 1", Entry("0000", "FB", ' ', "", "EI") + Entry("0001", "", 'X', "", "1") + "\r\n",
         "an operand after EI is a statement of its own"},
    };
    for (const auto& c : cases) {
        AssemblyFixture f;
        f.assemble(c.source);
        EXPECT_FALSE(f.result.successful) << c.source << ": " << c.why;
        EXPECT_EQ(f.body(), c.body) << c.source << ": " << c.why;
        // The status at the head of the listing has to change too, not just the letter in the row.
        EXPECT_TRUE(f.result.listing.starts_with(kIncomplete)) << c.source;
    }
}

TEST(AssemblyDriver, BreakPointsComeOnlyFromBrk) {
    AssemblyFixture f;
    // Set by hand beforehand, to see whether the assembly clears it.
    f.machine->frame.breakPoints.ToggleBreakPoint(0x2000);
    // BRK takes no memory. The first marks address 0, where NOP goes; the other two both toggle
    // address 1, where HALT goes, on and off again.
    f.assemble("BRK\r\nNOP\r\nBRK\r\nBRK\r\nHALT");
    auto& bp = f.machine->frame.breakPoints;
    EXPECT_TRUE(bp.CheckBreakPoint(0, 1)) << "one BRK sets it";
    EXPECT_FALSE(bp.CheckBreakPoint(1, 1)) << "two BRKs take it off again";
    EXPECT_FALSE(bp.CheckBreakPoint(0x2000, 1)) << "the old breakpoint went with the assembly";
    // The marker stands on NOP alone, in agreement with the breakpoints checked above.
    EXPECT_EQ(f.body(), Entry("0000", "00", ' ', "", "NOP", '*') + "\r\n" +
                            Entry("0001", "76", ' ', "", "HALT") + "\r\n");
}

TEST(AssemblyDriver, DataLines) {
    // The number 300 is 12CH, and DB stores its low byte, 2CH. The empty string leaves the address
    // at 0, so NOP is placed there under the label X. DW -1 is listed with the letter O and
    // neither bytes nor operand.
    const struct {
        const char* source;
        std::string body;
        std::vector<int> ram;
        const char* why;
    } cases[] = {
        {"DB 1,2,3,4",
         FullLine("0000", "01 02 03 04", ' ', "", "DB   1,2,3,4") + "\r\n",
         {1, 2, 3, 4},
         "whole lines only: an empty line follows"},
        {"DB \"HI\",300",
         Entry("0000", "48 49 2C", ' ', "", "DB   \"H\",\"I\",300") + "\r\n",
         {0x48, 0x49, 0x2C},
         "a string is a byte a character"},
        {"X: DB \"\"\r\nNOP",
         "\r\n" + Entry("0000", "00", ' ', "X:", "NOP") + "\r\n",
         {0},
         "the empty string places nothing and hands on its label"},
        {"DB 1,2+3",
         Entry("0000", "01 05", ' ', "", "DB   1,2+3") + "\r\n",
         {1, 5},
         "an expression is listed as written"},
        {"DW -1",
         Entry("0000", "", 'O', "", "DW") + "\r\n",
         {0, 0},
         "a DW operand that is no number or name"},
    };
    for (const auto& c : cases) {
        AssemblyFixture f;
        f.assemble(c.source);
        EXPECT_EQ(f.body(), c.body) << c.source << ": " << c.why;
        // The length of the expected list decides how many bytes are read from address 0.
        EXPECT_EQ(f.ram(0, static_cast<int>(c.ram.size())), c.ram) << c.source << ": " << c.why;
    }
}

TEST(AssemblyDriver, AFullDataLineCarriesItsErrorLetter) {
    AssemblyFixture f;
    f.assemble("DB 1,NOPE,3,4");
    EXPECT_FALSE(f.result.successful);
    // The undefined name still takes up one byte, 00, so 3 and 4 keep their places at addresses 2
    // and 3.
    EXPECT_EQ(f.body(), FullLine("0000", "01 00 03 04", 'U', "", "DB   1,NOPE,3,4") + "\r\n");
}

TEST(AssemblyDriver, TextLongerThanItsColumnGetsOneBlank) {
    AssemblyFixture f;
    f.assemble("DB 11111111,22222222");  // text of 22 characters
    // Both numbers are cut to their low bytes: 11111111 is A98AC7H and gives C7, and 22222222 is
    // 153158EH and gives 8E.
    EXPECT_EQ(f.body(), Entry("0000", "C7 8E", ' ', "", "DB   11111111,22222222") + "\r\n");
}

}  // namespace
}  // namespace corvalis
