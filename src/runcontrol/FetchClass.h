#pragma once

#include <cstdint>

#include "decoder/InstructionShape.h"

namespace corvalis {

// How the fetch phase treats an instruction, from the first word of its text
// (the text up to its first blank, or the whole text):
//
//   class            first words                          M1  PC,R  break before
//   OperandStore     LD EX                                 on  move  RAM write, text holds "),"
//   MemoryOperand    INC DEC RLC RL RRC RR SLA SRA SLIA    on  move  RAM write, text holds "("
//                    SRL SET RES
//   MemoryWrite      PUSH LDI LDD RLD RRD CALL RST         on  move  RAM write
//   RepeatWrite      LDIR LDDR                             -   -     RAM write
//   RepeatInput      CPIR CPDR INIR INDR                   -   -     IN
//   RepeatOutput     OTIR OTDR                             -   -     OUT
//   Halt             HALT                                  on  -     -
//   Input            IN                                    on  move  IN
//   Output           OUT                                   on  move  OUT
//   Other            any other word                        on  move  -
//
// The block repeats' executors move PC and R on when the repetition ends and
// HALT's adds 1 to R, so their fetches leave both alone. CPIR and CPDR read
// no port but break with the inputs; INI, IND, OUTI, OUTD, CPI and CPD are
// Other. The first word is compared exactly and case-sensitively (the
// decoder's Mnemonic); any word not named here is Other.
enum class FetchClass : uint8_t {
    OperandStore,
    MemoryOperand,
    MemoryWrite,
    RepeatWrite,
    RepeatInput,
    RepeatOutput,
    Halt,
    Input,
    Output,
    Other,
};

constexpr FetchClass FetchClassOf(Mnemonic m) {
    switch (m) {
        case Mnemonic::LD:
        case Mnemonic::EX: return FetchClass::OperandStore;
        case Mnemonic::INC:
        case Mnemonic::DEC:
        case Mnemonic::RLC:
        case Mnemonic::RL:
        case Mnemonic::RRC:
        case Mnemonic::RR:
        case Mnemonic::SLA:
        case Mnemonic::SRA:
        case Mnemonic::SLIA:
        case Mnemonic::SRL:
        case Mnemonic::SET:
        case Mnemonic::RES: return FetchClass::MemoryOperand;
        case Mnemonic::PUSH:
        case Mnemonic::LDI:
        case Mnemonic::LDD:
        case Mnemonic::RLD:
        case Mnemonic::RRD:
        case Mnemonic::CALL:
        case Mnemonic::RST: return FetchClass::MemoryWrite;
        case Mnemonic::LDIR:
        case Mnemonic::LDDR: return FetchClass::RepeatWrite;
        case Mnemonic::CPIR:
        case Mnemonic::CPDR:
        case Mnemonic::INIR:
        case Mnemonic::INDR: return FetchClass::RepeatInput;
        case Mnemonic::OTIR:
        case Mnemonic::OTDR: return FetchClass::RepeatOutput;
        case Mnemonic::HALT: return FetchClass::Halt;
        case Mnemonic::IN: return FetchClass::Input;
        case Mnemonic::OUT: return FetchClass::Output;
        default: return FetchClass::Other;
    }
}

// What else the text must hold for a break-before option to stop the run.
enum class TextTest : uint8_t { None, ParenComma, Paren };

// The fetch's rules for a class. breakBits names the break-before option
// (bit 0 IN, 1 OUT, 2 RAM write; 0 for none).
struct FetchRule {
    bool m1;
    bool advance;
    uint8_t breakBits;
    TextTest test;
};

constexpr FetchRule RuleOf(FetchClass c) {
    constexpr uint8_t kIn = 1, kOut = 2, kWrite = 4;
    switch (c) {
        case FetchClass::OperandStore: return {true, true, kWrite, TextTest::ParenComma};
        case FetchClass::MemoryOperand: return {true, true, kWrite, TextTest::Paren};
        case FetchClass::MemoryWrite: return {true, true, kWrite, TextTest::None};
        case FetchClass::RepeatWrite: return {false, false, kWrite, TextTest::None};
        case FetchClass::RepeatInput: return {false, false, kIn, TextTest::None};
        case FetchClass::RepeatOutput: return {false, false, kOut, TextTest::None};
        case FetchClass::Halt: return {true, false, 0, TextTest::None};
        case FetchClass::Input: return {true, true, kIn, TextTest::None};
        case FetchClass::Output: return {true, true, kOut, TextTest::None};
        case FetchClass::Other: break;
    }
    return {true, true, 0, TextTest::None};
}

// Everything the fetch phase takes from an instruction, its rule applied to
// its shape: the length, whether M1 lights and PC and R move, the
// break-before options that stop the run before it (the text tests already
// decided), and its first word. Kept in one word, which the fetch copies
// whole.
class FetchEntry {
public:
    static constexpr uint8_t kM1 = 1, kAdvance = 2;

    constexpr FetchEntry() = default;
    constexpr FetchEntry(int length, int stops, int moves, Mnemonic mnemonic)
        : bits_(static_cast<uint32_t>(length & 0xFF) | static_cast<uint32_t>(stops & 0xFF) << 8 |
                static_cast<uint32_t>(moves & 0xFF) << 16 | static_cast<uint32_t>(mnemonic) << 24) {
    }

    constexpr int length() const { return bits_ & 0xFF; }
    // The break-before option bits (RuleOf's breakBits), or 0 when the text test fails.
    constexpr int stops() const { return bits_ >> 8 & 0xFF; }
    constexpr bool m1() const { return bits_ >> 16 & kM1; }
    constexpr bool advance() const { return bits_ >> 16 & kAdvance; }
    constexpr Mnemonic mnemonic() const { return static_cast<Mnemonic>(bits_ >> 24); }
    constexpr FetchEntry withMnemonic(Mnemonic m) const {
        return {length(), stops(), static_cast<int>(bits_ >> 16 & 0xFF), m};
    }

    friend constexpr bool operator==(const FetchEntry&, const FetchEntry&) = default;

private:
    uint32_t bits_ = 1 | (kM1 | kAdvance) << 16;  // length 1, M1, PC and R move, Unknown
};

constexpr FetchEntry FetchEntryOf(const InstructionShape& shape) {
    const FetchRule rule = RuleOf(FetchClassOf(shape.mnemonic));
    const bool textHolds = rule.test == TextTest::None ||
                           (rule.test == TextTest::ParenComma && shape.hasParenComma) ||
                           (rule.test == TextTest::Paren && shape.hasParen);
    const int moves = (rule.m1 ? FetchEntry::kM1 : 0) | (rule.advance ? FetchEntry::kAdvance : 0);
    return {shape.length, textHolds ? rule.breakBits : 0, moves, shape.mnemonic};
}

}  // namespace corvalis
