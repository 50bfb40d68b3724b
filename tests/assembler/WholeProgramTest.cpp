/*
 * Assembles whole source texts through AssemblyFixture and compares what comes out: the bytes in
 * RAM, the listing and the success flag. Entry builds an expected listing line from address,
 * bytes, error mark, label and statement, so the comparisons are exact to the blank. Some programs
 * use a name before its definition, which ties the addresses found in the first pass to the bytes
 * placed in the second.
 */
#include <gtest/gtest.h>

#include "AssemblyFixture.h"

namespace corvalis {
namespace {

// A program of every statement family, with its bytes and listing.
TEST(WholeProgram, BytesListingAndStatus) {
    AssemblyFixture f;
    f.assemble(
        "        ORG 8000H\r\n"
        "START:  LD HL,TEXT     ; the message\r\n"
        "        LD B,LEN\r\n"
        "LOOP:   LD A,(HL)\r\n"
        "        OUT (1),A\r\n"
        "        INC HL\r\n"
        "        DJNZ LOOP\r\n"
        "        CALL DONE\r\n"
        "        JR START\r\n"
        "DONE:   HALT\r\n"
        "        RET\r\n"
        "TEXT:   DB \"HI\",0DH\r\n"
        "LEN     EQU 3");
    ASSERT_TRUE(f.result.successful) << f.result.listing;
    // The branch bytes count from the next statement: DJNZ at 8009H goes from 800BH back to 8005H,
    // -6 or FAH; JR at 800EH goes from 8010H back to 8000H, -16 or F0H. LEN gives 03 although its
    // EQU stands last. The program ends at 8014H, so the 22nd byte is still 00.
    EXPECT_EQ(f.ram(0x8000, 22),
              (std::vector<int>{0x21, 0x12, 0x80, 0x06, 0x03, 0x7E, 0xD3, 0x01, 0x23, 0x10, 0xFA,
                                0xCD, 0x10, 0x80, 0x18, 0xF0, 0x76, 0xC9, 0x48, 0x49, 0x0D, 0x00}));
    EXPECT_EQ(f.result.listing.substr(0, kSuccess.size()), kSuccess);
    const std::string body = f.body();
    EXPECT_NE(
        body.find(Entry("8000", "21 12 80", ' ', "START:", "LD   HL,TEXT") + "; the message\r\n"),
        std::string::npos)
        << body;
    EXPECT_NE(body.find(Entry("8009", "10 FA", ' ', "", "DJNZ LOOP") + "\r\n"), std::string::npos)
        << body;
    // The listing shows a string one character at a time, so "HI" appears as "H","I".
    EXPECT_NE(body.find(Entry("8012", "48 49 0D", ' ', "TEXT:", "DB   \"H\",\"I\",0DH") + "\r\n"),
              std::string::npos)
        << body;
}

TEST(WholeProgram, BothPassesReadAnIndexedRotateAlike) {
    // Pass 1 reads the rotate's operands with the same code as pass 2, so the
    // NOP after the index operand is counted as pass 2 places it and the
    // label after it stands where pass 2 puts it.
    AssemblyFixture f;
    f.assemble("RLC (IX+5) NOP\r\nL: DW L");
    EXPECT_TRUE(f.result.successful) << f.result.listing;
    // RLC (IX+5) takes four bytes and NOP one, so L is 5 and DW L places 05 00.
    EXPECT_EQ(f.assembly.Symbols().Find("L"), 5);
    EXPECT_EQ(f.ram(0, 7), (std::vector<int>{0xDD, 0xCB, 0x05, 0x06, 0x00, 0x05, 0x00}));
}

TEST(WholeProgram, AMissingOperandIsAnOperandError) {
    const struct {
        const char* source;
        std::string body;
        const char* why;
    } cases[] = {
        {"JP\r\nNOP",
         Entry("0000", "", 'O', "", "JP") + "\r\n" + Entry("0000", "00", ' ', "", "NOP") + "\r\n",
         "no target: the line end stays"},
        {"LD A ; x\r\nNOP",
         Entry("0000", "", 'O', "", "LD   A") + "; x\r\n" + Entry("0000", "00", ' ', "", "NOP") +
             "\r\n",
         "a second operand missing before a comment"},
        {"RLC\r\nNOP",
         Entry("0000", "", 'O', "", "RLC") + "\r\n" + Entry("0000", "00", ' ', "", "NOP") + "\r\n",
         "the rotate reads no further than the line end"},
        {"IM\r\nNOP",
         Entry("0000", "", 'O', "", "IM") + "\r\n" + Entry("0000", "00", ' ', "", "NOP") + "\r\n",
         "IM takes any token, but not a line end"},
        {"DB\r\nNOP",
         Entry("0000", "", 'O', "", "DB") + "\r\n" + Entry("0000", "00", ' ', "", "NOP") + "\r\n",
         "DB without a single operand"},
        {"X: DW ; x\r\nNOP",
         Entry("0000", "", 'O', "X:", "DW") + "; x\r\n" + Entry("0000", "00", ' ', "", "NOP") +
             "\r\n",
         "DW without a single operand, before a comment"},
    };
    for (const auto& c : cases) {
        AssemblyFixture f;
        f.assemble(c.source);
        EXPECT_FALSE(f.result.successful) << c.source;
        // The failed statement places no bytes, so NOP stands at 0000 as well. The body is
        // compared whole, which also shows that the line end or comment after the missing operand
        // was not swallowed.
        EXPECT_EQ(f.body(), c.body) << c.source << ": " << c.why;
    }
}

TEST(WholeProgram, AnUndefinedCallPlacesZerosAndFails) {
    AssemblyFixture f;
    f.assemble("CALL NOWHERE");
    EXPECT_FALSE(f.result.successful);
    // CALL keeps its full three bytes, with 0 for the unknown address.
    EXPECT_EQ(f.ram(0, 3), (std::vector<int>{0xCD, 0x00, 0x00}));
    EXPECT_EQ(f.body(), Entry("0000", "CD 00 00", 'U', "", "CALL NOWHERE") + "\r\n");
}

TEST(WholeProgram, ABreakPointMarksTheStatementOverIt) {
    AssemblyFixture f;
    f.assemble("NOP\r\nORG 1\r\nBRK\r\nORG 0\r\nLD BC,1234H");
    // The LD at 0000H covers the breakpoint at 0001H.
    EXPECT_NE(f.body().find(Entry("0000", "01 34 12", ' ', "", "LD   BC,1234H", '*')),
              std::string::npos)
        << f.body();
}

}  // namespace
}  // namespace corvalis
