#include "assembler/WordLists.h"

#include <unordered_map>

#include "assembler/EncodeArithmetic.h"
#include "assembler/EncodeBit.h"
#include "assembler/EncodeDirectives.h"
#include "assembler/EncodeJumps.h"
#include "assembler/EncodeLoad.h"
#include "assembler/EncodeMisc.h"
#include "assembler/EncodeNoOperand.h"
#include "assembler/EncodeRotate.h"

namespace corvalis {

namespace {

// The dispatch table of AssembleStatement: every entry of MnemonicList but END.
const std::unordered_map<std::string_view, Encoder>& encoders() {
    static const std::unordered_map<std::string_view, Encoder> table = [] {
        std::unordered_map<std::string_view, Encoder> t;
        const auto put = [&t](std::initializer_list<std::string_view> names, Encoder e) {
            for (std::string_view n : names) t.emplace(n, e);
        };
        put({"ADC", "SBC", "ADD", "SUB"}, AssembleArithmetic);
        put({"AND", "CP", "OR", "XOR"}, AssembleLogic);
        put({"BIT", "SET", "RES"}, AssembleBitOp);
        put({"CALL"}, AssembleCALL);
        put({"DEC", "INC"}, AssembleIncDec);
        put({"DJNZ"}, AssembleDJNZ);
        put({"EX"}, AssembleEX);
        put({"IM"}, AssembleIM);
        put({"IN"}, AssembleIN);
        put({"OUT"}, AssembleOUT);
        put({"LD"}, AssembleLD);
        put({"POP", "PUSH"}, AssemblePushPop);
        put({"RL", "RLC", "RR", "RRC"}, AssembleRotate);
        put({"SLA", "SRA", "SRL"}, AssembleShift);
        put({"JP"}, AssembleJP);
        put({"JR"}, AssembleJR);
        put({"RET"}, AssembleRET);
        put({"RST"}, AssembleRST);
        put({"BRK", "EQU", "ORG", "DB", "DW", "DS"}, AssembleDirective);
        put({"CCF",  "CPL",  "DAA",  "DI",   "EI",   "EXX",  "HALT", "NOP",  "RLA",
             "RLCA", "RRA",  "RRCA", "SCF",  "CPD",  "CPDR", "CPI",  "CPIR", "IND",
             "INDR", "INI",  "INIR", "LDI",  "LDIR", "LDD",  "LDDR", "NEG",  "OTDR",
             "OTIR", "OUTD", "OUTI", "RETI", "RETN", "RLD",  "RRD"},
            AssembleNoOperand);
        put({"SLIA"}, AssembleSLIA);
        return t;
    }();
    return table;
}

}  // namespace

Encoder FindEncoder(std::string_view upperMnemonic) {
    const auto& t = encoders();
    const auto it = t.find(upperMnemonic);
    return it == t.end() ? nullptr : it->second;
}

bool IsMnemonic(std::string_view token) {
    if (token.empty() || token.size() > 4) return false;  // the longest entry has four letters
    char buf[4];
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        buf[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    const std::string_view upper(buf, token.size());
    return upper == "END" || FindEncoder(upper) != nullptr;
}

std::string UpperCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return s;
}

}  // namespace corvalis
