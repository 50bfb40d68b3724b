/*
 * Runs number literals through value() and compares three outcomes per row: the number written
 * back, the success flag and what is left of the caller's string. A sign is taken off the string
 * and applied to the result, while a base suffix stays in the text. The rows cover each suffix,
 * signs, near-empty texts, non-numbers and the two ends of the signed 32-bit range.
 */
#include <gtest/gtest.h>

#include "assembler/NumberValue.h"

namespace corvalis {
namespace {

TEST(NumberValue, ReadsLiteralsInEveryBase) {
    // A result of 0 does not mark a failure by itself: "-" and "H" give 0 with good set, "FFH"
    // gives 0 with good clear. Only the flag tells the two apart.
    const struct {
        const char* text;
        int32_t result;
        bool good;
        const char* rest;  // the caller's text afterwards
        const char* why;
    } cases[] = {
        {"0FFH", 255, true, "0FFH", "hexadecimal with its leading digit"},
        {"0ffh", 255, true, "0ffh", "suffix and digits in lower case"},
        {"FFH", 0, false, "FFH", "hexadecimal must begin with a digit"},
        {"1010B", 10, true, "1010B", "binary"},
        {"1012B", 0, false, "1012B", "2 is no binary digit"},
        {"17O", 15, true, "17O", "octal"},
        {"19O", 0, false, "19O", "9 is no octal digit"},
        {"12D", 12, true, "12D", "decimal with its suffix"},
        {"123", 123, true, "123", "decimal by default"},
        {"0ABH", 171, true, "0ABH", "letters after the first digit"},
        {"1AB", 0, false, "1AB", "a final B makes it binary"},
        {"12A", 0, false, "12A", "no suffix: decimal, A is no digit"},
        {"-5", -5, true, "5", "a minus sign is removed and negates"},
        {"+7", 7, true, "7", "a plus sign is removed"},
        {"-0FFH", -255, true, "0FFH", "sign and suffix together"},
        {"", 0, true, "", "empty text"},
        {"-", 0, true, "", "only a sign"},
        {"H", 0, true, "H", "only a suffix"},
        {"0FFFFh", 65535, true, "0FFFFh", "a listing address as the toggle passes it"},
        {"0A000h", 40960, true, "0A000h", "a listing address that begins with a letter"},
        {"$", 0, false, "$", "the location counter is not a number"},
        {"_X", 0, false, "_X", "a name is not a number"},
        {"2147483647", 2147483647, true, "2147483647", "the largest 32-bit value"},
        {"-2147483648", INT32_MIN, true, "2147483648", "the smallest 32-bit value"},
        {"2147483648", 0, false, "2147483648", "too large for 32 bits signed"},
        {"0FFFFFFFFFH", 0, false, "0FFFFFFFFFH", "far too large: no wrap to a small value"},
    };
    for (const auto& c : cases) {
        // value() edits the string it is given, so each row works on its own copy: "-0FFH" comes
        // back as "0FFH" with -255.
        std::string text = c.text;
        // No row expects -99, so the rows that expect 0 pass only if value() writes the 0 itself,
        // on failure too.
        int32_t result = -99;
        const bool good = value(text, result);
        EXPECT_EQ(result, c.result) << c.text << ": " << c.why;
        EXPECT_EQ(good, c.good) << c.text << ": " << c.why;
        EXPECT_EQ(text, c.rest) << c.text << ": " << c.why;
    }
}

}  // namespace
}  // namespace corvalis
