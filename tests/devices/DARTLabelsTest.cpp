/*
 * Checks the text functions that label the DART's bits and its last transferred value.
 * DARTLabelText takes a bit index, a channel and a register value, and returns wording that
 * depends on the value's field or an empty text. DARTRxTxValueText formats one byte. The calls
 * need no device or machine, so the cases are independent of each other.
 */
#include <gtest/gtest.h>

#include "devices/DARTLabels.h"
#include "devices/DARTObject.h"

namespace corvalis {
namespace {

constexpr int kA = DARTObject::kChannelA;
constexpr int kB = DARTObject::kChannelB;

TEST(DARTLabels, FieldLabelsNameTheValueInTheirBits) {
    // Some values carry bits outside the field to show that they are masked off: 3DH at index 18
    // gives "Register 5" because its low three bits are 5, and 1FH at index 21 gives "Channel
    // Reset" because bits 5 to 3 are 3.
    const struct {
        int index, channel, value;
        const char* text;
    } cases[] = {
        {18, kA, 0x00, "Register 0"},
        {18, kA, 0x3D, "Register 5"},
        {18, kB, 0x06, "Not used"},
        {18, kB, 0x07, "Not used"},
        {21, kA, 0x00, "Null code"},
        {21, kA, 0x08, "Not used"},
        {21, kA, 0x10, "Reset Ext/Status Ints"},
        {21, kA, 0x1F, "Channel Reset"},
        {21, kA, 0x20, "INT on next Rx"},
        {21, kA, 0x28, "Reset Tx INT"},
        {21, kA, 0x30, "Error Reset"},
        {21, kA, 0x38, "RETI"},
        {21, kB, 0x38, "Not used"},
        {28, kA, 0x00, "Rx INT disable"},
        {28, kA, 0x08, "Rx INT on 1st"},
        {28, kA, 0x10, "Rx INT on all (Parity->Vector)"},
        {28, kA, 0xFF, "Rx INT on all"},
        {39, kA, 0x00, "Rx 5 Bits/Char"},
        {39, kA, 0x40, "Rx 7 Bits/Char"},
        {39, kA, 0x80, "Rx 6 Bits/Char"},
        {39, kA, 0xC1, "Rx 8 Bits/Char"},
        {43, kA, 0x00, "Not used"},
        {43, kA, 0x04, "1 Stop Bit/Char"},
        {43, kA, 0x08, "1\u00BD Stop Bits/Char"},
        {43, kA, 0x0C, "2 Stop Bits/Char"},
        {47, kA, 0x00, "x1 Clock Mode"},
        {47, kA, 0x40, "x16 Clock Mode"},
        {47, kA, 0x80, "x32 Clock Mode"},
        {47, kA, 0xC0, "x64 Clock Mode"},
        {54, kA, 0x00, "Tx <6 Bits/Char"},
        {54, kA, 0x20, "Tx 7 Bits/Char"},
        {54, kA, 0x40, "Tx 6 Bits/Char"},
        {54, kA, 0x60, "Tx 8 Bits/Char"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(DARTLabelText(c.index, c.channel, c.value), c.text)
            << "index " << c.index << ", channel " << c.channel << ", value " << c.value;
    }
}

TEST(DARTLabels, UnlabelledBitsHaveNoText) {
    for (int index : {6,  9,  10, 11, 15, 16, 17, 19, 20, 22, 23, 27,
                      33, 34, 35, 38, 42, 44, 45, 46, 48, 50, 53}) {
        EXPECT_EQ(DARTLabelText(index, kA, 0), "") << "index " << index;
    }
}

// The hex part keeps two digits, so zero reads 00.
TEST(DARTLabels, RxTxValueIsHexAndDecimal) {
    EXPECT_EQ(DARTRxTxValueText(0), "Rx/Tx Value 00 (0)");
    EXPECT_EQ(DARTRxTxValueText(0xFC), "Rx/Tx Value FC (252)");
}

}  // namespace
}  // namespace corvalis
