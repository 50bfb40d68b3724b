#pragma once

#include <cstdint>
#include <string_view>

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
// Other. The comparison is exact and case-sensitive.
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

FetchClass ClassifyInstructionHead(std::string_view head);

// The first word of an instruction text.
constexpr std::string_view InstructionHead(std::string_view text) {
    return text.substr(0, text.find(' '));
}

// The fetch's rules for a class. breakBits names the break-before option
// (bit 0 IN, 1 OUT, 2 RAM write; 0 for none); needle, when not empty, must
// also stand in the text for the option to stop the run.
struct FetchRule {
    bool m1;
    bool advance;
    uint8_t breakBits;
    std::string_view needle;
};

constexpr FetchRule RuleOf(FetchClass c) {
    constexpr uint8_t kIn = 1, kOut = 2, kWrite = 4;
    switch (c) {
        case FetchClass::OperandStore: return {true, true, kWrite, "),"};
        case FetchClass::MemoryOperand: return {true, true, kWrite, "("};
        case FetchClass::MemoryWrite: return {true, true, kWrite, {}};
        case FetchClass::RepeatWrite: return {false, false, kWrite, {}};
        case FetchClass::RepeatInput: return {false, false, kIn, {}};
        case FetchClass::RepeatOutput: return {false, false, kOut, {}};
        case FetchClass::Halt: return {true, false, 0, {}};
        case FetchClass::Input: return {true, true, kIn, {}};
        case FetchClass::Output: return {true, true, kOut, {}};
        case FetchClass::Other: break;
    }
    return {true, true, 0, {}};
}

}  // namespace corvalis
