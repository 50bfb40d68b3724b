#include <gtest/gtest.h>

#include <z80ex/z80ex_dasm.h>

#include <string>
#include <vector>

#include "core/RAMStore.h"
#include "decoder/Decoder.h"
#include "decoder/DecoderTestSupport.h"

namespace corvalis {
namespace {

using testing::Describe;

Z80EX_BYTE ReadByte(Z80EX_WORD address, void* ram) {
    return static_cast<Z80EX_BYTE>(static_cast<const RAMStore*>(ram)->RAM(address));
}

// The length moves PC on, so it must match the operand layout that an
// independent Z80 disassembler (z80ex) sees, for every code this decoder
// decodes. Undecoded codes ("DB" texts) take their own lengths by design:
// the ED and DD/FD ones two bytes, whatever a real Z80 would go on to read.
// DD CB and FD CB are left out: z80ex_dasm counts these four-byte codes as
// five, and their length 4 is the Zilog manual's (see the text tables).
TEST(ReferenceLength, DecodedInstructionsHaveTheReferenceLength) {
    std::vector<std::vector<int>> heads;
    for (int b = 0; b < 256; ++b) {
        if (b != 0xCB && b != 0xDD && b != 0xED && b != 0xFD) heads.push_back({b});
    }
    for (int prefix : {0xED, 0xCB, 0xDD, 0xFD}) {
        for (int b = 0; b < 256; ++b) {
            const bool indexBit = (prefix == 0xDD || prefix == 0xFD) && b == 0xCB;
            if (!indexBit) heads.push_back({prefix, b});
        }
    }
    RAMStore ram;
    std::string text;
    char reference[64];
    int compared = 0;
    for (const auto& head : heads) {
        int32_t a = 0x1000;
        for (int b : head) ram.poke(a++, b);
        ram.poke(a++, 0x12);
        ram.poke(a++, 0x34);
        const int length = DisassembleInstruction(ram, 0x1000, TextStyle::Short, text);
        if (text.starts_with("DB ")) continue;
        int t1 = 0, t2 = 0;
        const int expected =
            z80ex_dasm(reference, sizeof reference, 0, &t1, &t2, ReadByte, 0x1000, &ram);
        EXPECT_EQ(length, expected) << "\"" << text << "\" (reference \"" << reference
                                    << "\") from " << Describe({head[0]}, 0x1000);
        ++compared;
    }
    // 252 unprefixed, 60 ED, 256 CB, 2 x 85 DD/FD.
    EXPECT_EQ(compared, 252 + 60 + 256 + 170);
}

}  // namespace
}  // namespace corvalis
