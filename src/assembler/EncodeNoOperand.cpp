/*
 * Looks a mnemonic up, in either case, in a fixed table and appends its one or two bytes to the
 * assembly's ListBytes. The result is the byte count, or 0 for a mnemonic the table lacks, and
 * then nothing has been appended. ListBytes is not cleared here, so bytes already in it stay in
 * front.
 */
#include "assembler/EncodeNoOperand.h"

#include <cstdint>

#include "assembler/SourceAssembly.h"

namespace corvalis {

namespace {
struct Form {
    std::string_view mnemonic;
    uint8_t first;
    int16_t second;  // -1: one byte only
};

// The Z80's published encodings; the two-byte ones carry the ED prefix.
constexpr Form kForms[] = {
    {"CCF", 0x3F, -1},    {"CPL", 0x2F, -1},    {"DAA", 0x27, -1},    {"DI", 0xF3, -1},
    {"EI", 0xFB, -1},     {"EXX", 0xD9, -1},    {"HALT", 0x76, -1},   {"NOP", 0x00, -1},
    {"RLA", 0x17, -1},    {"RLCA", 0x07, -1},   {"RRA", 0x1F, -1},    {"RRCA", 0x0F, -1},
    {"SCF", 0x37, -1},    {"CPD", 0xED, 0xA9},  {"CPDR", 0xED, 0xB9}, {"CPI", 0xED, 0xA1},
    {"CPIR", 0xED, 0xB1}, {"IND", 0xED, 0xAA},  {"INDR", 0xED, 0xBA}, {"INI", 0xED, 0xA2},
    {"INIR", 0xED, 0xB2}, {"LDI", 0xED, 0xA0},  {"LDIR", 0xED, 0xB0}, {"LDD", 0xED, 0xA8},
    {"LDDR", 0xED, 0xB8}, {"NEG", 0xED, 0x44},  {"OTDR", 0xED, 0xBB}, {"OTIR", 0xED, 0xB3},
    {"OUTD", 0xED, 0xAB}, {"OUTI", 0xED, 0xA3}, {"RETI", 0xED, 0x4D}, {"RETN", 0xED, 0x45},
    {"RLD", 0xED, 0x6F},  {"RRD", 0xED, 0x67},
};
}  // namespace

int AssembleNoOperand(SourceAssembly& a, std::string_view mnemonic) {
    char buf[4];
    // The longest table entries have four letters, so a longer name cannot match; the test also
    // keeps the copy below inside buf.
    if (mnemonic.size() > sizeof buf) return 0;
    for (std::size_t i = 0; i < mnemonic.size(); ++i) {
        const char c = mnemonic[i];
        buf[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    const std::string_view upper(buf, mnemonic.size());
    for (const Form& f : kForms) {
        if (f.mnemonic != upper) continue;
        a.ListBytes.add(f.first);
        // NOP ends here with one byte; LDIR goes on and gives ED B0.
        if (f.second < 0) return 1;
        a.ListBytes.add(static_cast<uint8_t>(f.second));
        return 2;
    }
    return 0;
}

}  // namespace corvalis
