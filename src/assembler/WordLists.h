#pragma once

#include <string>
#include <string_view>

namespace corvalis {

class SourceAssembly;
using Encoder = int (*)(SourceAssembly&, std::string_view mnemonic);

// The 68 instruction mnemonics and the directives DB, DS, DW, END, EQU, ORG
// and BRK, as one text of "/"-separated entries.
inline constexpr std::string_view MnemonicList =
    "/ADC/ADD/AND/BIT/CALL/CCF/CP/CPD/CPDR/CPI/CPIR/CPL/DAA/DEC/DI/DJNZ/EI/EX/EXX/HALT/IM/IN/INC/"
    "IND/INDR/INI/INIR/JP/JR/LD/LDD/LDDR/LDI/LDIR/NEG/NOP/OR/OTDR/OTIR/OUT/OUTD/OUTI/POP/PUSH/RES/"
    "RET/RETI/RETN/RL/RLA/RLC/RLCA/RLD/RR/RRA/RRC/RRCA/RRD/RST/SBC/SCF/SET/SLA/SRA/SRL/SUB/XOR/DB/"
    "DS/DW/END/EQU/ORG/BRK/SLIA/";

// The register operands; OperandKind also accepts any piece of this text.
inline constexpr std::string_view RegisterNames =
    "/A/B/C/(C)/D/E/H/L/AF/BC/DE/HL/AF'/(BC)/(DE)/(HL)/SP/(SP)/IX/(IX)/IY/(IY)/R/I/IXU/IXL/IYU/"
    "IYL/";

// The encoder of a mnemonic or directive in any case, or nullptr; END has
// none (the reader turns it into the end of the text).
Encoder FindEncoder(std::string_view mnemonic);

// The token, upper-cased, is an entry of MnemonicList.
bool IsMnemonic(std::string_view token);

std::string UpperCase(std::string_view text);

}  // namespace corvalis
