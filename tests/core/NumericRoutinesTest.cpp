/*
 * Checks the small integer helpers and the hex reader against fixed tables, including ties, a zero
 * exponent and text that is not proper hex.
 */
#include <gtest/gtest.h>

#include "core/NumericRoutines.h"

namespace corvalis {
namespace {

TEST(NumericRoutines, MaxMinPower) {
    EXPECT_EQ(Max(3, 3), 3);
    EXPECT_EQ(Min(3, 3), 3);
    EXPECT_EQ(Max(-1, 0), 0);
    EXPECT_EQ(Min(-1, 0), -1);
    const struct {
        int base, exponent, result;
    } powers[] = {{2, 0, 1}, {2, 1, 2}, {2, 7, 128}, {0, 0, 1}, {-2, 3, -8}, {2, 15, 32768}};
    for (auto& c : powers) EXPECT_EQ(Power(c.base, c.exponent), c.result) << c.base << "^" << c.exponent;
}

// HexToLong signals no error, so the table fixes what odd text yields. In these rows a character
// outside 0 to 9 counts as its code less 55: 'a' is 97 - 55 = 42, and "-1" is (45 - 55) * 16 + 1 =
// -159.
TEST(NumericRoutines, HexToLongReadsUncheckedDigits) {
    const struct {
        const char* text;
        int32_t value;
        const char* why;
    } cases[] = {
        {"FF", 255, "two digits"},
        {"1A", 26, "digit and letter"},
        {"FFFF", 65535, "a word"},
        {"8000", 32768, "not signed"},
        {"", 0, "empty text"},
        {"a", 42, "lower case is not a hex digit"},
        {"ff", 799, "lower case is not a hex digit"},
        {"G", 16, "letters past F still add their digit"},
        {"-1", -159, "the minus sign counts as digit -10"},
    };
    for (auto& c : cases) EXPECT_EQ(HexToLong(c.text), c.value) << c.text << ": " << c.why;
}

}  // namespace
}  // namespace corvalis
