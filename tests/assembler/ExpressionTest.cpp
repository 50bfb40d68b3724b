/*
 * Checks EvaluateExpression by the text it returns and by the error letter it leaves in the
 * ListError of the assembly passed to it. The first test runs a table of short expressions with
 * one symbol defined, the second a single expression of extreme depth.
 */
#include <gtest/gtest.h>

#include "assembler/Expression.h"
#include "assembler/SourceAssembly.h"

namespace corvalis {
namespace {

TEST(Expression, ComputesAsTheReaderNeedsIt) {
    // Results are decimal text, not numbers, so that the parentheses kept in "(5)" can be checked.
    // A letter does not always mean a result of 0: in NOPE+1 the bad operand counts 0 and the sum
    // goes on to 1, while an overflow gives 0 for the whole.
    const struct {
        const char* text;
        const char* result;
        char error;
        const char* why;
    } cases[] = {
        {"2+3*4", "14", ' ', "* before +"},
        {"(2+3)*4", "20", ' ', "a group first"},
        {"10-2-3", "5", ' ', "left to right"},
        {"7/2", "3", ' ', "division rounds down"},
        {"-7/2", "-4", ' ', "toward minus infinity"},
        {"7/-2", "-4", ' ', "a negative divisor too"},
        {"(5)", "(5)", ' ', "a wholly parenthesised text stays so"},
        {"((1+2))", "(3)", ' ', "one outer pair, the inner as a group"},
        {"2*(3+4)*(1+1)", "0", 'N', "only the first group is computed"},
        {"5*-3", "-15", ' ', "a sign after an operator is unary"},
        {"5--3", "8", ' ', "minus a negative number"},
        {"5+-3", "2", ' ', "plus a negative number"},
        {"*5", "0", ' ', "a leading * reads as 0*5"},
        {"LOOP+1", "257", ' ', "a symbol's value"},
        {"loop+1", "257", ' ', "a symbol in lower case"},
        {"-LOOP", "-256", ' ', "a negated symbol"},
        {"NOPE+1", "1", 'U', "an undefined symbol counts 0"},
        {"$+1", "1", 'N', "$ is no number inside an expression"},
        {"_X+1", "1", 'N', "nor a name beginning with _"},
        {"0FFH+1", "256", ' ', "a suffixed number"},
        {"FFH+1", "1", 'U', "a first letter makes a name, not hexadecimal"},
        {"1FG+1", "1", 'N', "a bad digit"},
        {"2147483647+1", "0", 'N', "a sum beyond 32 bits"},
        {"65536*65536", "0", 'N', "a product beyond 32 bits"},
        {"-2147483647-2", "0", 'N', "a difference beyond 32 bits"},
        {"5/0", "0", 'N', "division by zero"},
        {"1+(2", "1", 'N', "an unclosed group is a bad number"},
    };
    for (const auto& c : cases) {
        // A new assembly for each case keeps the error letter of one from showing up in the next.
        // LOOP is 100H, which is why LOOP+1 is expected as 257.
        SourceAssembly a;
        a.Symbols().DefineLabel(0x100, "LOOP");
        EXPECT_EQ(EvaluateExpression(a, c.text), c.result) << c.text << ": " << c.why;
        EXPECT_EQ(a.ListError, c.error) << c.text << ": " << c.why;
    }
}

TEST(Expression, DeepNestingEndsWithABadNumber) {
    // Far deeper than any program needs: computed without exhausting the stack.
    SourceAssembly a;
    // The parentheses balance, so unlike 1+(2 this text has no unclosed group: the N is the answer
    // to the depth itself.
    const std::string text = "1+" + std::string(100000, '(') + "1" + std::string(100000, ')');
    EvaluateExpression(a, text);
    EXPECT_EQ(a.ListError, 'N');
}

}  // namespace
}  // namespace corvalis
