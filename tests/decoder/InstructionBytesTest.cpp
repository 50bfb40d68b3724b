#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/RAMStore.h"
#include "decoder/Decoder.h"
#include "decoder/InstructionBytes.h"
#include "decoder/InstructionShape.h"

// An instruction's four bytes kept apart from RAM must decode exactly as the
// same bytes in RAM: the run control shows its caption from them.
namespace corvalis {
namespace {

// Every head (first byte; CB, ED, DD, FD with every second byte; DD CB and
// FD CB with every operation byte), its operands chosen so that bytes, words,
// displacements of either sign and the relative jump's target all show, at
// an ordinary address, at 0000H and where the bytes wrap past FFFFH.
TEST(InstructionBytes, DecodeAsTheSameBytesInRam) {
    std::vector<std::array<int, 4>> sequences;
    for (int b = 0; b < 256; ++b) {
        sequences.push_back({b, 0x05, 0xA0, 0x29});
        sequences.push_back({b, 0x80, 0xFF, 0xFF});
    }
    for (int prefix : {0xCB, 0xED, 0xDD, 0xFD}) {
        for (int b = 0; b < 256; ++b) {
            sequences.push_back({prefix, b, 0x7F, 0xC3});
            sequences.push_back({prefix, b, 0x80, 0x00});
        }
    }
    for (int prefix : {0xDD, 0xFD}) {
        for (int op = 0; op < 256; ++op) {
            for (int d : {0x00, 0x05, 0x80}) sequences.push_back({prefix, 0xCB, d, op});
        }
    }

    auto ram = std::make_unique<RAMStore>();
    std::string fromRam, fromBytes;
    for (const auto& seq : sequences) {
        for (int32_t at : {0x8000, 0x0000, 0xFFFE, 0xFFFF}) {
            std::array<uint8_t, 4> four{};
            for (int k = 0; k < 4; ++k) {
                ram->poke(at + k, seq[k]);
                four[k] = static_cast<uint8_t>(seq[k]);
            }
            const InstructionBytes bytes(at, four);
            SCOPED_TRACE(testing::Message() << std::hex << seq[0] << " " << seq[1] << " "
                                            << seq[2] << " " << seq[3] << " at " << at);
            for (TextStyle style : {TextStyle::Short, TextStyle::Listing}) {
                const int ramLength = DisassembleInstruction(*ram, at, style, fromRam);
                const int bytesLength = DisassembleInstruction(bytes, style, fromBytes);
                ASSERT_EQ(fromBytes, fromRam);
                ASSERT_EQ(bytesLength, ramLength);
            }
            ASSERT_EQ(DecodeShape(bytes), DecodeShape(*ram, at));
        }
    }
}

// The fetch keeps the bytes as one word, the first in the low byte.
TEST(InstructionBytes, AWordUnpacksInMemoryOrder) {
    const struct {
        int32_t address;
        uint32_t word;
        const char* text;
    } cases[] = {
        {0x1000, 0x00123421, "LD   HL,1234H"},
        {0x1000, 0x0000FE18, "JR   -2"},
        {0x1000, 0x7F05CBDD, "DB   DDH,CBH,05H,7FH"},
        {0x1000, 0xC6FECBFD, "SET  0,(IY-2)"},
        {0x11000, 0x000000C7, "RST  00"},  // the address is taken AND FFFFH
    };
    std::string text;
    for (const auto& c : cases) {
        const InstructionBytes bytes = InstructionBytes::FromWord(c.address, c.word);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(bytes.at(k), static_cast<int>(c.word >> (8 * k) & 0xFF)) << c.text;
        }
        EXPECT_EQ(bytes.address(), c.address & 0xFFFF);
        DisassembleInstruction(bytes, TextStyle::Short, text);
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
}  // namespace corvalis
