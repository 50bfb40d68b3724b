#include <gtest/gtest.h>

#include <functional>

#include "core/Alu.h"

// What the comparison with an independent core cannot see: F bits 5 and 3,
// which no flag routine sets and which clearing H, P/V, N or C clears, and the
// letter under F bit 2. The values of results and of the other flags are
// checked against z80ex in the differential test.
namespace corvalis {
namespace {

struct FlagCase {
    const char* name;
    int a, f;  // A and F before
    std::function<void(RegisterFile&)> run;
    int fAfter;
    char letter;
};

TEST(Alu, BitsFiveAndThreeAndThePVLetter) {
    const FlagCase cases[] = {
        // ADD clears N, so both bits go whatever the result.
        {"ADD 01H to 7FH", 0x7F, 0x28, [](RegisterFile& r) { alu::Add(r, 0x01); }, 0x94, 'V'},
        // SUB 81H from 70H sets H, P/V and C: nothing clears bits 5 and 3.
        {"SUB 81H from 70H", 0x70, 0x28, [](RegisterFile& r) { alu::Sub(r, 0x81); }, 0xBF, 'V'},
        // CP without overflow: clearing P/V takes bits 5 and 3.
        {"CP 01H with 10H", 0x10, 0x28, [](RegisterFile& r) { alu::Cp(r, 0x01); }, 0x12, 'V'},
        // CP with P/V and C set but H clear: bit 5 goes with H, bit 3 stays.
        {"CP 90H with 10H", 0x10, 0x28, [](RegisterFile& r) { alu::Cp(r, 0x90); }, 0x8F, 'V'},
        {"AND 0FH", 0xF0, 0x28, [](RegisterFile& r) { alu::And(r, 0x0F); }, 0x54, 'P'},
        {"XOR A", 0x5A, 0xFF, [](RegisterFile& r) { alu::Xor(r, 0x5A); }, 0x44, 'P'},
        // DEC to 7FH sets H and P/V, N stays set: both bits survive.
        {"DEC to 7FH", 0, 0x29, [](RegisterFile& r) { alu::DecFlags(r, 0x7F); }, 0x3F, 'V'},
        // DEC to FFH overflows no more, so clearing P/V takes both bits.
        {"DEC to FFH", 0, 0x29, [](RegisterFile& r) { alu::DecFlags(r, 0xFF); }, 0x93, 'V'},
        {"INC to 80H", 0, 0x29, [](RegisterFile& r) { alu::IncFlags(r, 0x80); }, 0x95, 'V'},
        // A rotate clears H and N: bits 5 and 3 go, the letter reads P.
        {"shift flags of 00H", 0, 0xFF, [](RegisterFile& r) { alu::ShiftFlags(r, 0x00); }, 0x45,
         'P'},
        // BIT clears N: bits 5 and 3 go; S, P/V and C stay, the letter too.
        {"BIT 7 of 80H", 0, 0xFF, [](RegisterFile& r) { alu::BitFlags(r, 0x80, 7); }, 0x95, 'V'},
        // ADD HL keeps S, Z and P/V; clearing N takes bits 5 and 3.
        {"ADD HL 0FFFH+0001H", 0, 0xEC, [](RegisterFile& r) { alu::Add16(r, 0x0FFF, 1); }, 0xD4,
         'V'},
        // RLCA keeps S, Z and P/V and the letter; clearing H and N takes the bits.
        {"RLCA of 80H", 0x80, 0xEC, [](RegisterFile& r) { alu::RotateA(r, alu::RLC); }, 0xC5, 'V'},
    };
    for (const auto& c : cases) {
        RegisterFile r;
        r.SetRegA(c.a);
        r.SetRegF(c.f);
        c.run(r);
        EXPECT_EQ(r.F(), c.fAfter) << c.name;
        EXPECT_EQ(r.FPVLetter(), c.letter) << c.name;
    }
}

// The 16-bit subtract goes below zero: the high half must wrap, not truncate.
TEST(Alu, SbcHLBelowZeroWraps) {
    const struct {
        int hl, rr, carry, result;
    } cases[] = {
        {0x0000, 0x0001, 0, 0xFFFF}, {0x0000, 0x0000, 1, 0xFFFF}, {0x0100, 0x0201, 0, 0xFEFF}};
    for (const auto& c : cases) {
        RegisterFile r;
        r.SetRegH(c.hl >> 8);
        r.SetRegL(c.hl);
        r.SetRegF(c.carry);
        alu::SbcHL(r, c.rr);
        EXPECT_EQ(r.HL(), c.result) << std::hex << c.hl << " - " << c.rr;
        EXPECT_TRUE(r.F() & flag::C) << std::hex << c.hl << " - " << c.rr;
    }
}

}  // namespace
}  // namespace corvalis
