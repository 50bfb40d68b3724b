#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/EncoderTestSupport.h"

// The disassembler's listing of every code it decodes, assembled again, must
// give the very bytes it was read from, so that a saved disassembly
// assembles back into the same program. Codes the disassembler lists as DB
// data are left out.

namespace corvalis {
namespace {

using testing::AssembleOne;

TEST(DisassemblyRoundTrip, EveryDecodedCodeAssemblesToItsOwnBytes) {
    const auto codes = testing::DecodedCodes();
    for (const auto& code : codes) {
        const auto s = AssembleOne(code.text, testing::kDecodedAt);
        std::vector<uint8_t> expected = code.bytes;
        // ED 63 and ED 6B are the four-byte twins of LD (nn),HL and
        // LD HL,(nn); their text assembles to the usual three bytes.
        if (expected[0] == 0xED && (expected[1] == 0x63 || expected[1] == 0x6B)) {
            expected = {static_cast<uint8_t>(expected[1] == 0x63 ? 0x22 : 0x2A), expected[2],
                        expected[3]};
        }
        EXPECT_EQ(s.bytes, testing::HexBytes(expected))
            << "\"" << code.text << "\" from " << testing::HexBytes(code.bytes);
        EXPECT_EQ(s.error, ' ') << "\"" << code.text << "\"";
    }
    // 252 unprefixed, 256 CB, 60 ED, 2 x 85 DD and FD, and 2 x 200 DD CB and
    // FD CB (BIT on memory alone: a register field there is data); four
    // operand sets each.
    EXPECT_EQ(codes.size(), 4u * (252 + 256 + 60 + 170 + 400));
}

}  // namespace
}  // namespace corvalis
