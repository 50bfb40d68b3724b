#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "core/Alu.h"
#include "core/RegisterFile.h"

// A FlagWord must leave F and the P/V letter exactly as the register file's
// flag routines do when they are called one by one, in any order.
namespace corvalis {
namespace {

// The seven routines, each with the value it is given: a flag on or off, or
// for parity the byte.
enum Routine { kSign, kZero, kHalfCarry, kOverflow, kParity, kSubtract, kCarry, kRoutines };

void CallRoutine(RegisterFile& r, Routine routine, int arg) {
    switch (routine) {
        case kSign: r.SetSignFlag(arg); break;
        case kZero: r.SetZeroFlag(arg); break;
        case kHalfCarry: r.SetHalfCarryFlag(arg); break;
        case kOverflow: r.SetOverflowFlag(arg); break;
        case kParity: r.SetParityFlag(arg); break;
        case kSubtract: r.SetSubtractFlag(arg); break;
        default: r.SetCarryFlag(arg); break;
    }
}

void PutInWord(FlagWord& w, Routine routine, int arg) {
    switch (routine) {
        case kSign: w.Sign(arg); break;
        case kZero: w.Zero(arg); break;
        case kHalfCarry: w.HalfCarry(arg); break;
        case kOverflow: w.Overflow(arg); break;
        case kParity: w.Parity(arg); break;
        case kSubtract: w.Subtract(arg); break;
        default: w.Carry(arg); break;
    }
}

TEST(FlagWord, EachMemberIsItsRoutineForEveryF) {
    for (int routine = 0; routine < kRoutines; ++routine) {
        const int args[] = {0, 1, 0x03, 0x80, 0xFF};
        for (int f = 0; f < 256; ++f) {
            for (int arg : args) {
                RegisterFile r;
                r.SetRegF(f);
                r.setFPVLetter('X');
                CallRoutine(r, static_cast<Routine>(routine), arg);
                FlagWord w(f);
                PutInWord(w, static_cast<Routine>(routine), arg);
                ASSERT_EQ(w.value(), r.F())
                    << "routine " << routine << " F " << f << " arg " << arg;
                const char letter = w.letter() ? w.letter() : 'X';
                ASSERT_EQ(letter, r.FPVLetter()) << "routine " << routine << " arg " << arg;
            }
        }
    }
}

// P/V is written as overflow or as parity, never both, in every operation.
TEST(FlagWord, AnyRunOfDistinctRoutinesInAnyOrderGivesTheRoutinesF) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 20000; ++trial) {
        std::array<Routine, 6> run{kSign,     kZero, kHalfCarry, random() % 2 ? kOverflow : kParity,
                                   kSubtract, kCarry};
        std::shuffle(run.begin(), run.end(), random);
        const int length = 1 + static_cast<int>(random() % run.size());
        const int f = static_cast<int>(random() % 256);
        RegisterFile r;
        r.SetRegF(f);
        r.setFPVLetter('X');
        FlagWord w(f);
        for (int k = 0; k < length; ++k) {
            const int arg = static_cast<int>(random() % 256) & (run[k] == kParity ? 0xFF : 1);
            CallRoutine(r, run[k], arg);
            PutInWord(w, run[k], arg);
        }
        ASSERT_EQ(w.value(), r.F()) << "trial " << trial << " F " << f;
        ASSERT_EQ(w.letter() ? w.letter() : 'X', r.FPVLetter()) << "trial " << trial;
    }
}

// What the view is told: one change of F, and of the letter only when P/V
// was written.
struct CountingView : RegisterView {
    int f = 0, letter = 0, other = 0;
    void RegisterChanged(Reg reg) override {
        if (reg == Reg::F) {
            ++f;
        } else if (reg == Reg::FPVLetter) {
            ++letter;
        } else {
            ++other;
        }
    }
    void LampChanged(Lamp) override {}
    void InPortChanged() override {}
    void OutPortChanged() override {}
};

TEST(FlagWord, SetFlagsTellsTheViewOnce) {
    const struct {
        const char* why;
        FlagWord word;
        int letters;
    } cases[] = {
        {"every flag, P/V as overflow",
         FlagWord(0).Sign(true).Zero(false).HalfCarry(true).Overflow(true).Subtract(false).Carry(
             true),
         1},
        {"P/V as parity", FlagWord(0xFF).Parity(0x81).Subtract(false), 1},
        {"P/V not written", FlagWord(0x28).Carry(true).HalfCarry(false), 0},
    };
    for (const auto& c : cases) {
        RegisterFile r;
        CountingView view;
        r.attachView(&view);
        r.SetFlags(c.word);
        EXPECT_EQ(r.F(), c.word.value()) << c.why;
        EXPECT_EQ(view.f, 1) << c.why;
        EXPECT_EQ(view.letter, c.letters) << c.why;
        EXPECT_EQ(view.other, 0) << c.why;
    }
}

// The rows worked out in advance give the FlagWord's F and letter for every
// old F and every byte.
TEST(FlagRows, EveryRowIsItsWordForEveryF) {
    struct Table {
        const char* name;
        const FlagTable& rows;
        FlagWord (*word)(int f, int n);
    };
    const Table tables[] = {
        {"INC", alu::kIncFlags, alu::IncWord},
        {"DEC", alu::kDecFlags, alu::DecWord},
        {"AND", alu::kAndFlags, [](int f, int n) { return alu::LogicWord(f, n, true); }},
        {"OR and XOR", alu::kOrFlags, [](int f, int n) { return alu::LogicWord(f, n, false); }},
    };
    for (const Table& t : tables) {
        for (int n = 0; n < 256; ++n) {
            for (int f = 0; f < 256; ++f) {
                const FlagWord word = t.word(f, n);
                ASSERT_EQ(t.rows[n].apply(f), word.value()) << t.name << " n=" << n << " f=" << f;
                ASSERT_EQ(t.rows.letter, word.letter()) << t.name << " n=" << n;
            }
        }
    }
}

}  // namespace
}  // namespace corvalis
