#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssemblyFixture.h"

// Whole programs through both passes: pass 1 sizes each statement with the
// same encoders before the labels further down are known.

namespace corvalis {
namespace {

TEST(EncoderProgram, ForwardLabelsTakeTheirPassTwoValues) {
    AssemblyFixture f;
    f.assemble(
        " ORG 100H\r\n"
        "START: JR NEXT\r\n"     // 0100: forward, relative
        " LD (IX+OFS),7\r\n"     // 0102: OFS defined below
        "NEXT: DJNZ START\r\n"   // 0106: backward
        " CALL Z,SUB1\r\n"       // 0108: forward, absolute
        " SET A,3,(IY-OFS)\r\n"  // 010B
        " RET NZ\r\n"            // 010F
        "OFS EQU 5\r\n"
        "SUB1: RST 38H ; the end\r\n"  // 0110
    );
    EXPECT_TRUE(f.result.successful) << f.result.listing;
    EXPECT_EQ(f.ram(0x100, 17),
              (std::vector<int>{0x18, 0x04, 0xDD, 0x36, 0x05, 0x07, 0x10, 0xF8, 0xCC, 0x10, 0x01,
                                0xFD, 0xCB, 0xFB, 0xDF, 0xC0, 0xFF}));
}

TEST(EncoderProgram, ARelativeJumpOutOfReachIsMarked) {
    AssemblyFixture f;
    f.assemble(
        " JR THERE\r\n"
        " DS 200\r\n"
        "THERE: DJNZ $\r\n");
    EXPECT_FALSE(f.result.successful);
    bool marked = false;
    for (const std::string& line : f.lines()) {
        if (line.find("JR   THERE") != std::string::npos)
            marked = line.size() > 17 && line[17] == 'R';
    }
    EXPECT_TRUE(marked) << f.result.listing;
    EXPECT_EQ(f.ram(0, 2), (std::vector<int>{0x18, 0xC8}));  // the low byte, all the same
}

}  // namespace
}  // namespace corvalis
