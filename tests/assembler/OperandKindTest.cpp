/*
 * Checks how operand text is turned into the pieces an instruction is built from: its class, the
 * codes of conditions and registers, and word or byte values. The first two tests call plain
 * functions that depend on the text alone. The third goes through a SourceAssembly, because
 * look-ups need its symbol table and location counter, and a failed conversion shows in its
 * ListError.
 */
#include <gtest/gtest.h>

#include "assembler/OperandKind.h"
#include "assembler/SourceAssembly.h"

namespace corvalis {
namespace {

// Numbers and names are folded into a general class, so "(ix-2)" becomes "(IX+n)" whatever its
// sign, while a register operand comes back as itself, upper-cased and without blanks. An empty
// class means that the text is no operand of a known shape.
TEST(OperandKind, ClassesOperands) {
    const struct {
        const char* operand;
        const char* kind;
        const char* why;
    } cases[] = {
        {"(ix-2)", "(IX+n)", "an index with a number, either sign, any case"},
        {"(IY+5)", "(IY+n)", "IY alike"},
        {"(IX+LOOP)", "(IX+label)", "an index with a name"},
        {"(IY-LOOP)", "(IY+label)", "IY with a name"},
        {"(12H)", "(n)", "an indirect number"},
        {"(-1)", "(n)", "an indirect signed number"},
        {"(LOOP)", "(label)", "an indirect name"},
        {"5", "n", "a number"},
        {"-5", "n", "a signed number"},
        {"+LOOP", "n", "a sign makes a number"},
        {"LOOP", "label", "a name"},
        {"$", "label", "the counter"},
        {"\"A\"", "label", "a quoted character"},
        {"(IX)", "(IX)", "a register operand is its own class"},
        {"(hl)", "(HL)", "upper-cased"},
        {"AF'", "AF'", "the shadow pair"},
        {"F", "F", "a piece of the register list"},
        {"XL", "XL", "another piece"},
        {"( HL )", "(HL)", "blanks are removed"},
        {"(HL+5)", "", "a sign after something other than IX or IY"},
        {"_EOL", "", "a line end is no operand"},
        {";", "", "nor a comment"},
        {"_EOF", "", "nor the end of the text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OperandKind(c.operand), c.kind) << c.operand << ": " << c.why;
    }
}

// A name outside a table gives 0, which is also the code of NZ, BC and B, so a caller cannot tell
// from the code whether the name was known. IX and IY share code 2 with HL, and AF shares 3 with
// SP.
TEST(OperandKind, CodeTables) {
    const struct {
        int (*code)(std::string_view);
        const char* text;
        int value;
    } cases[] = {
        {ConditionCode, "NZ", 0},      {ConditionCode, "Z", 1},       {ConditionCode, "NC", 2},
        {ConditionCode, "C", 3},       {ConditionCode, "PO", 4},      {ConditionCode, "PE", 5},
        {ConditionCode, "P", 6},       {ConditionCode, "M", 7},       {ConditionCode, "X", 0},
        {RegisterPairCode, "BC", 0},   {RegisterPairCode, "(BC)", 0}, {RegisterPairCode, "DE", 1},
        {RegisterPairCode, "(DE)", 1}, {RegisterPairCode, "HL", 2},   {RegisterPairCode, "IX", 2},
        {RegisterPairCode, "IY", 2},   {RegisterPairCode, "SP", 3},   {RegisterPairCode, "AF", 3},
        {RegisterCode, "B", 0},        {RegisterCode, "C", 1},        {RegisterCode, "D", 2},
        {RegisterCode, "E", 3},        {RegisterCode, "H", 4},        {RegisterCode, "L", 5},
        {RegisterCode, "(HL)", 6},     {RegisterCode, "A", 7},        {RegisterCode, "IXU", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.code(c.text), c.value) << c.text;
}

TEST(OperandValues, HexAndLookUps) {
    SourceAssembly a;
    // Both symbols must exist before the table below, because its initialisers call the look-ups
    // while the table is being built.
    a.Symbols().DefineLabel(3, "LOOP");
    a.Symbols().DefineLabel(0x1234, "WORD");
    // Results are cut to their low digits: 70000 is 11170H and gives 1170H, 300 is 12CH and gives
    // 2CH. A negative displacement is kept in two's complement, so minus LOOP, which is 3, gives
    // FDH.
    const struct {
        int got;
        int want;
        char error;
        const char* why;
    } cases[] = {
        {a.WordHex("-1"), 0xFFFF, ' ', "WordHex of -1"},
        {a.WordHex("70000"), 70000 & 0xFFFF, ' ', "the last four hex digits"},
        {a.ByteHex("300"), 0x2C, ' ', "the low byte"},
        {a.IndirectWordHex("(-1)"), 0xFFFF, ' ', "inside parentheses"},
        {a.DisplacementHex("(IX-2)"), 0xFE, ' ', "a negative displacement"},
        {a.DisplacementHex("(IX+300)"), 0x2C, ' ', "no range test"},
        {a.LabelDisplacement("(IX-LOOP)"), 0xFD, ' ', "minus a name"},
        {a.LabelDisplacement("(IX+LOOP)"), 0x03, ' ', "plus a name"},
        {a.LabelWord("word"), 0x1234, ' ', "a look-up in lower case"},
        {a.LabelWord("WORD:"), 0x1234, ' ', "with a colon"},
        {a.LabelByte("WORD"), 0x34, ' ', "the low byte"},
        {a.IndirectLabelWord("(WORD)"), 0x1234, ' ', "inside parentheses"},
        {a.IndirectLabelByte("(WORD)"), 0x34, ' ', "its low byte"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.why;
    EXPECT_EQ(a.ListError, ' ');

    // A failed conversion returns 0, which is also a valid value, so the letter carries the fault:
    // U for a name without a symbol, N for text that is no number. The letter is set back to a
    // blank by hand between the two checks.
    EXPECT_EQ(a.LabelWord("NOPE"), 0);
    EXPECT_EQ(a.ListError, 'U');
    a.ListError = ' ';
    EXPECT_EQ(a.WordHex("FFH"), 0);
    EXPECT_EQ(a.ListError, 'N');
    a.LocationCounter = 0x4321;
    // "$" needs no symbol: it reads the location counter as it stands at the call.
    EXPECT_EQ(a.LabelWord("$"), 0x4321);
    // The sign stays with the name, which is what lets a displacement be negated later; only the
    // register and the parentheses go.
    EXPECT_EQ(SourceAssembly::DisplacementText("(ix-loop)"), "-LOOP");
    EXPECT_EQ(SourceAssembly::InnerText("(loop)"), "LOOP");
}

}  // namespace
}  // namespace corvalis
