#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/EncoderTestSupport.h"
#include "core/RamStore.h"
#include "decoder/Decoder.h"

// The disassembler's listing of every code it decodes, assembled again, must
// give the very bytes it was read from, so that a saved disassembly
// assembles back into the same program. Codes the disassembler lists as DB
// data are left out.

namespace corvalis {
namespace {

using testing::AssembleOne;

std::string Hex(const RamStore& ram, int32_t from, int length) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < length; ++i) bytes.push_back(static_cast<uint8_t>(ram.RAM(from + i)));
    return testing::HexBytes(bytes);
}

TEST(DisassemblyRoundTrip, EveryDecodedCodeAssemblesToItsOwnBytes) {
    std::vector<std::vector<int>> heads;
    for (int b = 0; b < 256; ++b) {
        if (b != 0xCB && b != 0xDD && b != 0xED && b != 0xFD) heads.push_back({b});
    }
    for (int prefix : {0xCB, 0xED, 0xDD, 0xFD}) {
        for (int b = 0; b < 256; ++b) {
            if ((prefix == 0xDD || prefix == 0xFD) && b == 0xCB) {
                for (int op = 0; op < 256; ++op) heads.push_back({prefix, 0xCB, -1, op});
            } else {
                heads.push_back({prefix, b});
            }
        }
    }
    // Operand bytes: an ordinary pair, the most negative and most positive
    // displacements, and zero (the displacement that lists nothing).
    const std::vector<std::pair<int, int>> operands = {
        {0x12, 0x34}, {0x80, 0xFE}, {0x7F, 0x01}, {0x00, 0xC0}};
    const int32_t at = 0x4000;
    int compared = 0;
    for (const auto& head : heads) {
        for (const auto& [first, second] : operands) {
            RamStore ram;
            int32_t a = at;
            for (int b : head) ram.poke(a++, b < 0 ? first : b);
            ram.poke(a++, first);
            ram.poke(a++, second);
            std::string text;
            const int length = DisassembleInstruction(ram, at, TextStyle::Listing, text);
            if (text.starts_with("DB ")) continue;
            const auto s = AssembleOne(text, at);
            // ED 63 and ED 6B are the four-byte twins of LD (nn),HL and
            // LD HL,(nn); their text assembles to the usual three bytes.
            const bool twin =
                head.size() == 2 && head[0] == 0xED && (head[1] == 0x63 || head[1] == 0x6B);
            const std::string expected =
                twin ? Hex(ram, at + 1, 3).replace(0, 2, head[1] == 0x63 ? "22" : "2A")
                     : Hex(ram, at, length);
            EXPECT_EQ(s.bytes, expected) << "\"" << text << "\" from " << Hex(ram, at, length);
            EXPECT_EQ(s.error, ' ') << "\"" << text << "\"";
            ++compared;
        }
    }
    // 252 unprefixed, 256 CB, 60 ED, 2 x 85 DD and FD, and 2 x 200 DD CB and
    // FD CB (BIT on memory alone: a register field there is data).
    EXPECT_EQ(compared, 4 * (252 + 256 + 60 + 170 + 400));
}

}  // namespace
}  // namespace corvalis
