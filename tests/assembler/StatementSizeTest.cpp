#include <gtest/gtest.h>

#include <string>

#include "assembler/SourceAssembly.h"

namespace corvalis {
namespace {

// Pass 1's step on its own: the size comes back, the counter stays where the
// caller put it, nothing is listed, and the token after the statement is
// left for the driver.
TEST(StatementSize, CountsWithoutMovingTheCounter) {
    const struct {
        const char* line;
        int32_t counter;
        int32_t size;
        const char* next;
    } cases[] = {
        {"NOP", 0x0100, 1, "_EOL"},
        {"LD B,(IX+LOOP)", 0x0100, 3, "_EOL"},
        {"LD (HL),LOOP", 0x0100, 2, "_EOL"},
        {"LD (IX+2),LOOP", 0x0100, 4, "_EOL"},
        {"LD IXU,LOOP", 0x0100, 3, "_EOL"},
        {"RLC (IX+1) ; rotate", 0x0100, 4, ";"},
        {"AND A,5", 0x0100, 2, "_EOL"},
        {"RET NZ", 0x0100, 1, "_EOL"},
        {"DB 1,\"AB\",LOOP", 0x0100, 4, "_EOL"},
        {"DB 1,2,3,4,5", 0x0100, 5, "_EOL"},  // a full line of four printed on its own
        {"DW 1,2,3", 0x0100, 6, "_EOL"},
        {"DS 10", 0x0100, 10, "_EOL"},
        {"ORG 100H", 0x0020, 0xE0, "_EOL"},
        {"ORG 10H", 0x0020, -0x10, "_EOL"},  // back: a negative size
        {"BRK", 0x0100, 0, "_EOF"},          // its line end and empty lines after it list nothing
    };
    for (const auto& c : cases) {
        SourceAssembly a;
        a.Symbols().DefineLabel(0x0003, "LOOP");
        const std::string source = std::string(c.line) + "\n";  // as the preprocessor leaves it
        a.ResetTokens(source);
        a.SetPlacing(true);
        a.LocationCounter = c.counter;
        EXPECT_EQ(a.StatementSize(a.GetToken(), c.counter), c.size) << c.line;
        EXPECT_EQ(a.LocationCounter, c.counter) << c.line;
        EXPECT_TRUE(a.Placing()) << c.line << ": the caller's pass is kept";
        EXPECT_EQ(a.ListingText(), "") << c.line << ": pass 1 lists nothing";
        EXPECT_EQ(a.GetToken(), c.next) << c.line;
    }
}

}  // namespace
}  // namespace corvalis
