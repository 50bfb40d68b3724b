/*
 * Maps a mnemonic to the function that assembles it, by binary search in a sorted table of packed
 * names. Both mnemonic look-ups upper-case and pack the token and search the same rows;
 * FindEncoder returns the row's function, while IsMnemonic asks only whether a row exists.
 */
#include "assembler/WordLists.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

// A mnemonic of up to four characters packed into one number, for the
// dispatch table's binary search.
constexpr uint32_t pack(std::string_view m) {
    // The first character takes the highest byte and missing ones are zero, so "LD" gives
    // 4C440000H and differs from "LDI"; numeric order is then alphabetical order.
    uint32_t k = 0;
    for (std::size_t i = 0; i < 4; ++i)
        k = k << 8 | (i < m.size() ? static_cast<uint8_t>(m[i]) : 0);
    return k;
}

struct Row {
    uint32_t key;
    Encoder encoder;
};

// The dispatch table of AssembleStatement: every entry of MnemonicList but END.
const std::vector<Row>& encoders() {
    // Built and sorted once, at the first look-up, and constant afterwards, so pointers to its
    // rows stay valid.
    static const std::vector<Row> table = [] {
        std::vector<Row> t;
        const auto put = [&t](std::initializer_list<std::string_view> names, Encoder e) {
            for (std::string_view n : names) t.push_back(Row{pack(n), e});
        };
        put({"ADC", "SBC", "ADD", "SUB"}, AssembleArithmetic);
        put({"AND", "CP", "OR", "XOR"}, AssembleLogic);
        put({"BIT", "SET", "RES"}, AssembleBitOp);
        put({"CALL", "DJNZ", "JP", "JR", "RET", "RST"}, AssembleJump);
        put({"DEC", "INC", "EX", "IM", "IN", "OUT", "POP", "PUSH"}, AssembleMisc);
        put({"LD"}, AssembleLD);
        put({"RL", "RLC", "RR", "RRC", "SLA", "SRA", "SRL"}, AssembleRotate);
        put({"SLIA"}, AssembleSLIA);
        put({"BRK", "EQU", "ORG", "DB", "DW", "DS"}, AssembleDirective);
        put({"CCF",  "CPL",  "DAA",  "DI",   "EI",   "EXX",  "HALT", "NOP",  "RLA",
             "RLCA", "RRA",  "RRCA", "SCF",  "CPD",  "CPDR", "CPI",  "CPIR", "IND",
             "INDR", "INI",  "INIR", "LDI",  "LDIR", "LDD",  "LDDR", "NEG",  "OTDR",
             "OTIR", "OUTD", "OUTI", "RETI", "RETN", "RLD",  "RRD"},
            AssembleNoOperand);
        // This row makes IsMnemonic true for END while FindEncoder still returns nullptr.
        put({"END"}, nullptr);  // a mnemonic without an encoder
        // lower_bound in findRow needs ascending keys, and the groups above are not in that order.
        std::sort(t.begin(), t.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
        return t;
    }();
    return table;
}

// The row of a mnemonic in any case, or nullptr.
const Row* findRow(std::string_view mnemonic) {
    // The limit also keeps the copy below within buf and stops pack from cutting "CALLS" down to
    // "CALL".
    if (mnemonic.empty() || mnemonic.size() > 4) return nullptr;  // the longest has four letters
    char buf[4];
    for (std::size_t i = 0; i < mnemonic.size(); ++i) {
        const char c = mnemonic[i];
        buf[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    const uint32_t key = pack(std::string_view(buf, mnemonic.size()));
    const std::vector<Row>& t = encoders();
    const auto it = std::lower_bound(t.begin(), t.end(), key,
                                     [](const Row& r, uint32_t k) { return r.key < k; });
    // lower_bound gives the first key not below the wanted one, which may belong to another
    // mnemonic, so equality is tested.
    return it != t.end() && it->key == key ? &*it : nullptr;
}

}  // namespace

Encoder FindEncoder(std::string_view mnemonic) {
    const Row* row = findRow(mnemonic);
    return row ? row->encoder : nullptr;
}

bool IsMnemonic(std::string_view token) {
    return findRow(token) != nullptr;
}

std::string UpperCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        // Only a..z change; other bytes, those above 127 included, stay as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return s;
}

}  // namespace corvalis
