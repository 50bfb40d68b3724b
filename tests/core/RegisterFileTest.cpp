/*
 * Pins down how the register file stores values, edits flags and notifies its view. Every test
 * builds its own RegisterFile, and the table tests build one per row, so no state carries over.
 * The notification tests attach a RecordingView first and then compare the exact order of the
 * calls it received. Flag rows load F, run one operation and read back both F and the letter kept
 * beside it for the P/V bit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Machine.h"
#include "core/TextForms.h"

namespace corvalis {
namespace {

// Records every notification, in order.
struct RecordingView : RegisterView {
    std::vector<Reg> regs;
    std::vector<Lamp> lamps;
    int inPort = 0, outPort = 0;
    void RegisterChanged(Reg r) override { regs.push_back(r); }
    void LampChanged(Lamp l) override { lamps.push_back(l); }
    void InPortChanged() override { ++inPort; }
    void OutPortChanged() override { ++outPort; }
};

struct SetterCase {
    const char* why;
    Reg reg;
    int32_t argument;
    int stored;
};

// Masking is arithmetic modulo 256 or 65536, so a caller can pass a raw sum or difference: 5 - 7 =
// -2 is stored as FEH, 300 as 300 - 256 = 2CH, and 65541 in PC as 5.
TEST(RegisterFile, SettersMaskToTheRegisterWidth) {
    const SetterCase cases[] = {
        {"-1 is FFH", Reg::A, -1, 0xFF},
        {"300 wraps", Reg::A, 300, 0x2C},
        {"256 is 0", Reg::B, 256, 0},
        {"negative difference", Reg::C, 5 - 7, 0xFE},
        {"primed registers mask too", Reg::Lt, 0x1234, 0x34},
        {"F is 8 bits", Reg::F, 0x1FF, 0xFF},
        {"SP -2 is FFFEH", Reg::SP, -2, 0xFFFE},
        {"PC past FFFFH", Reg::PC, 65541, 5},
        {"IX 65536 is 0", Reg::IX, 65536, 0},
        {"IY negative", Reg::IY, -0x8000, 0x8000},
        {"R counts all eight bits", Reg::R, 256, 0},
        {"I", Reg::I, 0x180, 0x80},
    };
    for (const auto& c : cases) {
        RegisterFile regs;
        regs.setValue(c.reg, c.argument);
        EXPECT_EQ(regs.value(c.reg), c.stored) << c.why;
    }
}

// The pair setter puts the high byte in the first register, 12H in B and 34H in C, and the primed
// pair is read back from halves set one by one. Pairs keep 16 bits, so -1 reads as FFFFH and
// 18000H as 8000H.
TEST(RegisterFile, PairsAreFormedFromTheirHalves) {
    RegisterFile regs;
    regs.SetRegBC(0x1234);
    regs.SetRegDE(-1);
    regs.SetRegHL(0x18000);
    regs.SetRegHt(0xAB);
    regs.SetRegLt(0xCD);
    EXPECT_EQ(regs.B(), 0x12);
    EXPECT_EQ(regs.C(), 0x34);
    EXPECT_EQ(regs.DE(), 0xFFFF);
    EXPECT_EQ(regs.HL(), 0x8000);
    EXPECT_EQ(regs.HLt(), 0xABCD);
}

// A setter does not compare old and new value: the second write of 0 still sends a notification,
// which gives A two entries. IFF1 reports through the same call as the byte registers.
TEST(RegisterFile, SetterTellsTheViewEveryTimeEvenWithoutChange) {
    RegisterFile regs;
    RecordingView view;
    regs.attachView(&view);
    regs.SetRegA(0);
    regs.SetRegA(0);
    regs.SetIFF1(true);
    EXPECT_EQ(view.regs, (std::vector<Reg>{Reg::A, Reg::A, Reg::IFF1}));
}

TEST(RegisterFile, NoViewAttachedOnlyStores) {
    RegisterFile regs;
    regs.SetRegA(7);
    regs.SetSignFlag(true);
    regs.CheckRegisterViews();  // must not dereference a missing view
    EXPECT_EQ(regs.A(), 7);
    EXPECT_EQ(regs.F(), 0x80);
}

// No register is written here, so all eight entries come from CheckRegisterViews itself. Comparing
// whole vectors fixes their order as well as their number.
TEST(RegisterFile, CheckRegisterViewsShowsTheRegistersWithMemoryWords) {
    RegisterFile regs;
    RecordingView view;
    regs.attachView(&view);
    regs.CheckRegisterViews();
    EXPECT_EQ(view.regs, (std::vector<Reg>{Reg::F, Reg::A, Reg::B, Reg::D, Reg::H, Reg::IX, Reg::IY,
                                           Reg::SP}));
}

// F is compared in all eight bits after op has run, so a side effect on a neighbouring flag shows
// up too.
struct FlagCase {
    const char* why;
    int before;
    std::function<void(RegisterFile&)> op;
    int after;
    char letter;  // P/V letter afterwards
};

// From the top, the bits of F are S, Z, 5, H, 3, P/V, N, C. Clearing C in FFH removes 20H, 08H and
// 01H and leaves D6H; clearing H removes 20H and 10H and leaves CFH. Setting adds just the one
// bit, so Z turns 28H into 68H. Odd parity clears the same bits as SetOverflowFlag(false), FFH to
// D3H, but leaves the letter P instead of V.
TEST(FlagRoutines, SetAndClearMasks) {
    const FlagCase cases[] = {
        {"clear C takes bits 5 and 3 along", 0xFF, [](RegisterFile& r) { r.SetCarryFlag(false); }, 0xD6, 'V'},
        {"clear N takes bits 5 and 3 along", 0xFF, [](RegisterFile& r) { r.SetSubtractFlag(false); }, 0xD5, 'V'},
        {"clear P/V takes bits 5 and 3 along", 0xFF, [](RegisterFile& r) { r.SetOverflowFlag(false); }, 0xD3, 'V'},
        {"clear H takes bit 5, keeps bit 3", 0xFF, [](RegisterFile& r) { r.SetHalfCarryFlag(false); }, 0xCF, 'V'},
        {"clear S keeps 5 and 3", 0xFF, [](RegisterFile& r) { r.SetSignFlag(false); }, 0x7F, 'V'},
        {"clear Z keeps 5 and 3", 0xFF, [](RegisterFile& r) { r.SetZeroFlag(false); }, 0xBF, 'V'},
        {"set Z never sets 5 or 3", 0x28, [](RegisterFile& r) { r.SetZeroFlag(true); }, 0x68, 'V'},
        {"then clear N clears them", 0x68, [](RegisterFile& r) { r.SetSubtractFlag(false); }, 0x40, 'V'},
        {"set from empty", 0x00, [](RegisterFile& r) { r.SetSignFlag(true); r.SetHalfCarryFlag(true); r.SetCarryFlag(true); }, 0x91, 'V'},
        {"parity of 0 is even", 0x00, [](RegisterFile& r) { r.SetParityFlag(0); }, 0x04, 'P'},
        {"parity of FFH is even", 0x00, [](RegisterFile& r) { r.SetParityFlag(0xFF); }, 0x04, 'P'},
        {"parity of 01H is odd", 0xFF, [](RegisterFile& r) { r.SetParityFlag(0x01); }, 0xD3, 'P'},
        {"parity of 80H is odd", 0x04, [](RegisterFile& r) { r.SetParityFlag(0x80); }, 0x00, 'P'},
        {"parity tests only the low byte", 0x00, [](RegisterFile& r) { r.SetParityFlag(0x103); }, 0x04, 'P'},
        {"overflow clear still says V", 0x00, [](RegisterFile& r) { r.SetParityFlag(0); r.SetOverflowFlag(false); }, 0x00, 'V'},
    };
    for (const auto& c : cases) {
        RegisterFile regs;
        regs.SetRegF(c.before);
        c.op(regs);
        EXPECT_EQ(regs.F(), c.after) << c.why;
        EXPECT_EQ(regs.FPVLetter(), c.letter) << c.why;
    }
}

// 07H has three one bits, so its parity is odd and the P/V bit loaded as 04H must go.
TEST(FlagRoutines, ParityWithoutValueTestsA) {
    RegisterFile regs;
    regs.SetRegA(0x07);
    regs.SetRegF(0x04);
    regs.SetParityFlag();
    EXPECT_EQ(regs.F(), 0x00);
}

// Only the main letter was turned to P, so after the exchange it must appear on the primed side,
// with V on the main one.
TEST(FlagRoutines, ExchangeSwapsTheLetters) {
    RegisterFile regs;
    regs.SetParityFlag(0);
    regs.ExchangePVLetters();
    EXPECT_EQ(regs.FPVLetter(), 'V');
    EXPECT_EQ(regs.FtPVLetter(), 'P');
}

// From the sign bit up the modulus is subtracted: 128 - 256 = -128 and 65535 - 65536 = -1.
TEST(SignRoutines, TwosComplementValues) {
    EXPECT_EQ(SignedByte(127), 127);
    EXPECT_EQ(SignedByte(128), -128);
    EXPECT_EQ(SignedByte(255), -1);
    EXPECT_EQ(SignedWord(32767), 32767);
    EXPECT_EQ(SignedWord(32768), -32768);
    EXPECT_EQ(SignedWord(0xFFFF), -1);
}

// Switching Halt off must leave Busack lit. The view is told which lamp changed, not its new
// state, so on and off look alike in the record.
TEST(Lamps, SetAndTell) {
    RegisterFile regs;
    RecordingView view;
    regs.attachView(&view);
    regs.setLamp(Lamp::Halt, true);
    regs.setLamp(Lamp::Busack, true);
    regs.setLamp(Lamp::Halt, false);
    EXPECT_FALSE(regs.lamp(Lamp::Halt));
    EXPECT_TRUE(regs.lamp(Lamp::Busack));
    EXPECT_EQ(view.lamps, (std::vector<Lamp>{Lamp::Halt, Lamp::Busack, Lamp::Halt}));
}

}  // namespace
}  // namespace corvalis
