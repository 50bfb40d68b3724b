/*
 * Fixes the exact strings built for display from numbers, port indexes and words in memory.
 */
#include <gtest/gtest.h>

#include "core/RAMStore.h"
#include "core/TextForms.h"

namespace corvalis {
namespace {

TEST(TextForms, HexAndDecimal) {
    EXPECT_EQ(HexForm(10, 2), "0A");
    EXPECT_EQ(HexForm(0, 4), "0000");
    EXPECT_EQ(HexForm(4660, 4), "1234");
    EXPECT_EQ(HexForm(0xFFFF, 4), "FFFF");
    EXPECT_EQ(PlainDecimal(0), "0");
    EXPECT_EQ(PlainDecimal(65535), "65535");
}

// Values with the sign bit set get their signed reading in parentheses, the others stand alone:
// 127 stays "127", while 128 adds 128 - 256 = -128.
TEST(TextForms, SignedForms) {
    const struct {
        int value;
        const char* byteForm;
    } bytes[] = {{0, "0"}, {127, "127"}, {128, "128 (-128)"}, {255, "255 (-1)"}, {44, "44"}};
    for (auto& c : bytes) EXPECT_EQ(SignedByteForm(c.value), c.byteForm) << c.value;

    const struct {
        int value;
        const char* wordForm;
    } words[] = {{32767, "32767"}, {32768, "32768 (-32768)"}, {65535, "65535 (-1)"}};
    for (auto& c : words) EXPECT_EQ(SignedWordForm(c.value), c.wordForm) << c.value;
}

// The word at FFFFH takes its low byte CDH from there and its high byte ABH from 0000H, giving
// ABCD. Reading high byte first would print 3412 for the first case.
TEST(TextForms, MemoryWordIsLowByteFirstAndWraps) {
    RAMStore ram;
    ram.poke(0x1000, 0x34);
    ram.poke(0x1001, 0x12);
    ram.poke(0xFFFF, 0xCD);
    ram.poke(0x0000, 0xAB);
    EXPECT_EQ(MemoryWordText("(BC) = ", ram, 0x1000), "(BC) = 1234");
    EXPECT_EQ(MemoryWordText("(HL) = ", ram, 0xFFFF), "(HL) = ABCD");
    EXPECT_EQ(PortIndexText(0x3C), "(Port) = 3C");
    EXPECT_EQ(PortIndexText(0), "(Port) = 00");
}

// Both parts must come from the masked byte: 1FEH shows FE and 254, not 510.
TEST(TextForms, ByteDisplay) {
    const struct {
        int byte;
        const char* text;
    } cases[] = {
        {0xFC, "FC (252)"},
        {0, "00 (0)"},  // leading zero, plain decimal
        {0x0A, "0A (10)"},
        {0x1FE, "FE (254)"},  // only the low byte
    };
    for (auto& c : cases) EXPECT_EQ(ByteDisplay(c.byte), c.text) << c.byte;
}

}  // namespace
}  // namespace corvalis
