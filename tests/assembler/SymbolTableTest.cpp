/*
 * Checks the assembler's symbol table: which names it accepts, its text form, and what a lookup
 * gives after a redefinition, a sort or a value wider than 16 bits. Entries go in through
 * DefineLabel and are read back through Find and Text.
 */
#include <gtest/gtest.h>

#include "assembler/SymbolTable.h"

namespace corvalis {
namespace {

TEST(SymbolTable, DefinesOnlyValidNames) {
    const struct {
        const char* name;
        const char* defined;  // empty: nothing
    } cases[] = {
        {"loop", "LOOP"}, {"LOOP", "LOOP"}, {"LOOP:", "LOOP"}, {"_TMP", "_TMP"},
        {"A_1", "A_1"},   {"1A", ""},       {"A-B", ""},       {"A.B", ""},
        {"#X", ""},       {"", ""},         {":", ""},         {"LOOP::", ""},
    };
    for (const auto& c : cases) {
        SymbolTable t;
        const auto name = t.DefineLabel(0, c.name);
        EXPECT_EQ(name.value_or(""), c.defined) << c.name;
        // A refused name must leave the table empty, not just return nothing.
        EXPECT_EQ(t.size(), name ? 1u : 0u) << c.name;
    }
}

TEST(SymbolTable, TextFormNewestFirstThenSorted) {
    SymbolTable t;
    t.DefineLabel(0, "START");
    t.DefineLabel(0x100, "LOOP");
    EXPECT_EQ(t.Text(), "|LOOP:0100|START:0000|");
    t.DefineLabel(1, "AB");
    t.DefineLabel(2, "A");
    t.DefineLabel(3, "A1");
    t.Sort();
    // The colon lies between the digits and the letters.
    EXPECT_EQ(t.Text(), "|A1:0003|A:0002|AB:0001|LOOP:0100|START:0000|");
}

TEST(SymbolTable, ARedefinedNameKeepsBothEntriesAndTheNewerValue) {
    SymbolTable t;
    t.DefineLabel(1, "X");
    EXPECT_FALSE(t.Redefined("X"));
    t.DefineLabel(2, "X");
    EXPECT_TRUE(t.Redefined("X"));
    EXPECT_EQ(t.Find("X"), 2);
    // Sorting by name must leave the newer X in front, for Find still has to give 2 afterwards;
    // ordering the equal names by value would put 0001 first.
    t.Sort();
    EXPECT_EQ(t.Text(), "|X:0002|X:0001|");
    EXPECT_EQ(t.Find("X"), 2);
}

TEST(SymbolTable, ValuesStayWithinSixteenBits) {
    SymbolTable t;
    t.DefineLabel(0x10005, "HIGH");
    // 10005H loses its bit above the sixteenth and leaves 0005H.
    EXPECT_EQ(t.Find("HIGH"), 5);
    t.SetValue("HIGH", 0xFFFF);
    EXPECT_EQ(t.Find("HIGH"), 0xFFFF);
    EXPECT_EQ(t.Find("NONE"), std::nullopt);
}

TEST(SymbolTable, NoLimitOnTheNumberOfSymbols) {
    SymbolTable t;
    for (int i = 0; i < 5000; ++i) t.DefineLabel(i, "L" + std::to_string(i));
    t.Sort();
    EXPECT_EQ(t.size(), 5000u);
    EXPECT_EQ(t.Find("L4999"), 4999);
}

}  // namespace
}  // namespace corvalis
