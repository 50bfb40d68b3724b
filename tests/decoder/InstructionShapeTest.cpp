#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "core/RAMStore.h"
#include "decoder/Decoder.h"
#include "decoder/DecoderTestSupport.h"
#include "decoder/InstructionShape.h"

namespace corvalis {

// Readable failures: {4, RLC, ")," 0, "(" 1}.
void PrintTo(const InstructionShape& s, std::ostream* os) {
    *os << "{" << int{s.length} << ", " << MnemonicName(s.mnemonic) << ", \"),\" "
        << s.hasParenComma << ", \"(\" " << s.hasParen << "}";
}

namespace {

using testing::Describe;
using testing::Place;

// What the clock step would read from the text.
InstructionShape ShapeFromText(const std::string& text, int length) {
    return {static_cast<uint8_t>(length), MnemonicOfText(text),
            text.find("),") != std::string::npos, text.find('(') != std::string::npos};
}

// Every instruction head (first byte; ED, CB, DD, FD with every second byte;
// DD CB and FD CB with every operation byte) under a few operand values,
// displacements 0, positive and negative among them, at an ordinary address
// and at FFFEH where the operands wrap.
TEST(InstructionShape, MatchesTheTextForEveryInstruction) {
    std::vector<std::vector<int>> heads;
    for (int b = 0; b < 256; ++b) heads.push_back({b});
    for (int prefix : {0xED, 0xCB, 0xDD, 0xFD}) {
        for (int b = 0; b < 256; ++b) heads.push_back({prefix, b});
    }
    const int displacements[] = {0x00, 0x05, 0x7F, 0x80, 0xFE};
    for (int prefix : {0xDD, 0xFD}) {
        for (int d : displacements) {
            for (int op = 0; op < 256; ++op) heads.push_back({prefix, 0xCB, d, op});
        }
    }
    const std::initializer_list<int> operandSets[] = {
        {0x00, 0x00, 0x00}, {0x05, 0xA0, 0x29}, {0x80, 0xFF, 0xFF}, {0xFE, 0x28, 0x2C}};

    RAMStore ram;
    std::string text;
    int checked = 0;
    for (const auto& head : heads) {
        for (const auto& operands : operandSets) {
            for (int32_t at : {0x8000, 0xFFFE}) {
                int32_t a = at;
                for (int b : head) ram.poke(a++, b);
                for (int b : operands) ram.poke(a++, b);
                for (TextStyle style : {TextStyle::Short, TextStyle::Listing}) {
                    const int length = DisassembleInstruction(ram, at, style, text);
                    const InstructionShape shape = DecodeShape(ram, at);
                    ASSERT_EQ(shape, ShapeFromText(text, length))
                        << "\"" << text << "\" from " << Describe({head[0]}, at) << " (head of "
                        << head.size() << " bytes)";
                    ASSERT_NE(shape.mnemonic, Mnemonic::Unknown) << "\"" << text << "\"";
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, static_cast<int>(heads.size()) * 4 * 2 * 2);
}

TEST(InstructionShape, WordsAreComparedExactly) {
    const struct {
        std::string_view text;
        Mnemonic expected;
        std::string_view why;
    } cases[] = {
        {"HALT", Mnemonic::HALT, "a text without blank is its own first word"},
        {"RL   B,(IX+5)", Mnemonic::RL, "RL is not RLC"},
        {"SLIA (IX+5)", Mnemonic::SLIA, "this machine's own mnemonic"},
        {"DB   DDH,0DDH", Mnemonic::DB, "undecoded codes"},
        {"OTIR", Mnemonic::OTIR, "block output repeat"},
        {"<Unknown>", Mnemonic::Unknown, "the placeholder before the first fetch"},
        {"", Mnemonic::Unknown, "empty text"},
        {"ld   a,b", Mnemonic::Unknown, "case-sensitive"},
        {" LD", Mnemonic::Unknown, "a leading blank makes the first word empty"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MnemonicOfText(c.text), c.expected) << "\"" << c.text << "\": " << c.why;
    }
    for (int k = 1; k <= static_cast<int>(Mnemonic::XOR); ++k) {
        const auto m = static_cast<Mnemonic>(k);
        EXPECT_EQ(MnemonicFromWord(MnemonicName(m)), m) << MnemonicName(m);
    }
}

}  // namespace
}  // namespace corvalis
