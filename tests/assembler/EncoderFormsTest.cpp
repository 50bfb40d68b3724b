/*
 * Compares the encoder's output for single statements with expected bytes, in two ways. Check
 * walks the case tables and compares the fields that AssembleOne reports for each source line; one
 * test repeats the last of these tables under a locale with a decimal comma. The final test uses
 * no table: it computes opcodes from register, bit and condition numbers and compares them with
 * what the assembler places. AssembleOne builds a new SourceAssembly for each statement, so no
 * symbol or error letter carries over between cases.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "assembler/EncoderCases.h"
#include "assembler/EncoderTestSupport.h"

namespace corvalis {
namespace {

using testing::AssembleOne;
using testing::EncoderCase;

// Each case: its bytes, listing text, error letter, a size equal to the bytes
// placed, and the token it leaves for the driver.
void Check(const std::vector<EncoderCase>& cases) {
    for (const EncoderCase& c : cases) {
        const auto s = AssembleOne(c.source, c.at);
        const std::string name = "\"" + std::string(c.source) + "\": " + std::string(c.why);
        EXPECT_EQ(s.bytes, c.bytes) << name;
        EXPECT_EQ(s.text, c.text) << name;
        EXPECT_EQ(s.error, c.error) << name;
        // The size is derived from the hex text: n bytes print as 3n - 1 characters, so "DD CB 05
        // 06" has 11 and gives 12 / 3 = 4. An empty text gives 1 / 3, which is 0.
        EXPECT_EQ(s.size, static_cast<int32_t>((c.bytes.size() + 1) / 3)) << name;
        EXPECT_EQ(s.next, c.next) << name;
    }
}

TEST(EncoderForms, Load) {
    Check(testing::LoadCases());
}
TEST(EncoderForms, ArithmeticAndLogic) {
    Check(testing::ArithmeticCases());
}
TEST(EncoderForms, BitSetAndReset) {
    Check(testing::BitCases());
}
TEST(EncoderForms, RotatesAndShifts) {
    Check(testing::RotateCases());
}
TEST(EncoderForms, JumpsCallsReturnsAndRestarts) {
    Check(testing::JumpCases());
}
TEST(EncoderForms, ExchangeStackIncrementIOAndModes) {
    Check(testing::MiscCases());
}

// IM and OUT (C),0 read their operand's leading number, fraction included,
// the same under a locale whose decimal point is a comma (IM 1.5 is no IM 1).
TEST(EncoderForms, ModesReadAlikeUnderADecimalComma) {
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        // setlocale returns null for a locale that is not installed and then changes nothing. One
        // that is installed but has no comma stays set, which is why the skip below restores the
        // locale too.
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    }
    if (!comma) {
        std::setlocale(LC_ALL, before.c_str());
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    // The checks in Check are EXPECTs, so a failing case still comes back here and the locale is
    // restored for the tests that follow.
    Check(testing::MiscCases());
    std::setlocale(LC_ALL, before.c_str());
}

// The opcode arithmetic over every register, pair and condition, against the
// published tables.
TEST(EncoderForms, RegisterFieldsFollowThePublishedTables) {
    // The index of a register is its three-bit field in the opcode, so the order matters: (HL)
    // must stay at 6 and A at 7.
    const char* regs[] = {"B", "C", "D", "E", "H", "L", "(HL)", "A"};
    const char* hex = "0123456789ABCDEF";
    auto byte = [hex](int b) { return std::string{hex[b >> 4], hex[b & 15]}; };
    for (int r = 0; r < 8; ++r) {
        const std::string reg = regs[r];
        // The register sits in bits 3 to 5 here: INC (HL) is 04 + 8 * 6 = 34.
        EXPECT_EQ(AssembleOne("INC " + reg).bytes, byte(0x04 + 8 * r)) << "INC " << reg;
        EXPECT_EQ(AssembleOne("DEC " + reg).bytes, byte(0x05 + 8 * r)) << "DEC " << reg;
        int k = 0;
        for (const char* op :
             {"ADD A,", "ADC A,", "SUB ", "SBC A,", "AND ", "XOR ", "OR ", "CP "}) {
            // The operation fills bits 3 to 5 and the register the low three, so CP A is 80 + 8 *
            // 7 + 7 = BF. The order of the list above is therefore the opcode order.
            EXPECT_EQ(AssembleOne(op + reg).bytes, byte(0x80 + 8 * k + r)) << op << reg;
            ++k;
        }
        for (int s = 0; s < 8; ++s) {
            const std::string shift[] = {"RLC", "RRC", "RL", "RR", "SLA", "SRA", "SLIA", "SRL"};
            EXPECT_EQ(AssembleOne(shift[s] + " " + reg).bytes, "CB " + byte(8 * s + r))
                << shift[s] << " " << reg;
        }
        for (int b = 0; b < 8; ++b) {
            const std::string n = std::to_string(b) + ",";
            EXPECT_EQ(AssembleOne("BIT " + n + reg).bytes, "CB " + byte(0x40 + 8 * b + r));
            EXPECT_EQ(AssembleOne("RES " + n + reg).bytes, "CB " + byte(0x80 + 8 * b + r));
            EXPECT_EQ(AssembleOne("SET " + n + reg).bytes, "CB " + byte(0xC0 + 8 * b + r));
        }
        // The rest of the loop body leaves (HL) out: in the LD block, 76 (d and r both 6) is HALT.
        if (r == 6) continue;
        for (int d = 0; d < 8; ++d) {
            if (d == 6) continue;
            const std::string ld = "LD " + std::string(regs[d]) + "," + reg;
            EXPECT_EQ(AssembleOne(ld).bytes, byte(0x40 + 8 * d + r)) << ld;
        }
        EXPECT_EQ(AssembleOne("IN " + reg + ",(C)").bytes, "ED " + byte(0x40 + 8 * r));
        EXPECT_EQ(AssembleOne("OUT (C)," + reg).bytes, "ED " + byte(0x41 + 8 * r));
    }
    const char* conds[] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
    for (int c = 0; c < 8; ++c) {
        const std::string cc = conds[c];
        EXPECT_EQ(AssembleOne("RET " + cc).bytes, byte(0xC0 + 8 * c)) << cc;
        EXPECT_EQ(AssembleOne("JP " + cc + ",1234H").bytes, byte(0xC2 + 8 * c) + " 34 12") << cc;
        EXPECT_EQ(AssembleOne("CALL " + cc + ",1234H").bytes, byte(0xC4 + 8 * c) + " 34 12") << cc;
        // JR has only the first four conditions, 20 to 38; the same sum for PO would give 40,
        // which is LD B,B.
        if (c < 4) {
            EXPECT_EQ(AssembleOne("JR " + cc + ",5").bytes, byte(0x20 + 8 * c) + " 05") << cc;
        }
        // The operand is the restart address in decimal: c = 7 gives RST 56, which is FF.
        EXPECT_EQ(AssembleOne("RST " + std::to_string(8 * c)).bytes, byte(0xC7 + 8 * c)) << c;
    }
}

}  // namespace
}  // namespace corvalis
