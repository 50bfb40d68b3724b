#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace corvalis {

class InstructionBytes;
class RAMStore;

// Every first word of an instruction text the decoder writes, "DB" of the
// undecoded codes and this machine's SLIA included. Unknown stands for any
// other word (the "<Unknown>" placeholder of a processor that has fetched
// nothing yet, or an empty text).
enum class Mnemonic : uint8_t {
    Unknown,
    ADC,
    ADD,
    AND,
    BIT,
    CALL,
    CCF,
    CP,
    CPD,
    CPDR,
    CPI,
    CPIR,
    CPL,
    DAA,
    DB,
    DEC,
    DI,
    DJNZ,
    EI,
    EX,
    EXX,
    HALT,
    IM,
    IN,
    INC,
    IND,
    INDR,
    INI,
    INIR,
    JP,
    JR,
    LD,
    LDD,
    LDDR,
    LDI,
    LDIR,
    NEG,
    NOP,
    OR,
    OTDR,
    OTIR,
    OUT,
    OUTD,
    OUTI,
    POP,
    PUSH,
    RES,
    RET,
    RETI,
    RETN,
    RL,
    RLA,
    RLC,
    RLCA,
    RLD,
    RR,
    RRA,
    RRC,
    RRCA,
    RRD,
    RST,
    SBC,
    SCF,
    SET,
    SLA,
    SLIA,
    SRA,
    SRL,
    SUB,
    XOR,
};

inline constexpr std::array<std::string_view, static_cast<int>(Mnemonic::XOR) + 1> kMnemonicNames{
    "",     "ADC",  "ADD",  "AND",  "BIT",  "CALL", "CCF",  "CP",   "CPD", "CPDR", "CPI",  "CPIR",
    "CPL",  "DAA",  "DB",   "DEC",  "DI",   "DJNZ", "EI",   "EX",   "EXX", "HALT", "IM",   "IN",
    "INC",  "IND",  "INDR", "INI",  "INIR", "JP",   "JR",   "LD",   "LDD", "LDDR", "LDI",  "LDIR",
    "NEG",  "NOP",  "OR",   "OTDR", "OTIR", "OUT",  "OUTD", "OUTI", "POP", "PUSH", "RES",  "RET",
    "RETI", "RETN", "RL",   "RLA",  "RLC",  "RLCA", "RLD",  "RR",   "RRA", "RRC",  "RRCA", "RRD",
    "RST",  "SBC",  "SCF",  "SET",  "SLA",  "SLIA", "SRA",  "SRL",  "SUB", "XOR",
};

constexpr std::string_view MnemonicName(Mnemonic m) {
    return kMnemonicNames[static_cast<int>(m)];
}

// The enumerator of a first word, compared exactly and case-sensitively, as
// the clock step compares; Unknown for any other word.
constexpr Mnemonic MnemonicFromWord(std::string_view word) {
    for (std::size_t k = 1; k < kMnemonicNames.size(); ++k) {
        if (kMnemonicNames[k] == word) return static_cast<Mnemonic>(k);
    }
    return Mnemonic::Unknown;
}

// The first word of an instruction text: up to, not including, its first
// blank, or the whole text when it has none. (A plain loop: string_view::find
// does not evaluate at compile time under GCC's sanitizers.)
constexpr std::string_view InstructionHead(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] != ' ') ++n;
    return text.substr(0, n);
}

constexpr Mnemonic MnemonicOfText(std::string_view text) {
    return MnemonicFromWord(InstructionHead(text));
}

// What the fetch phase reads from an instruction's text, without the text:
// its length, its first word, and whether it holds ")," (a store through LD
// or EX) and "(" (a memory operand of INC, DEC, the rotates and the bit
// operations). Both text styles give the same shape.
struct InstructionShape {
    uint8_t length = 0;
    Mnemonic mnemonic = Mnemonic::Unknown;
    bool hasParenComma = false;
    bool hasParen = false;

    friend constexpr bool operator==(const InstructionShape&, const InstructionShape&) = default;
};

// The shape of the instruction at address, exactly as DisassembleInstruction's
// text and length give it. Table lookups only: no text is built.
InstructionShape DecodeShape(const RAMStore& ram, int32_t address);
// The same over an instruction's four bytes kept apart from RAM.
InstructionShape DecodeShape(const InstructionBytes& bytes);

}  // namespace corvalis
