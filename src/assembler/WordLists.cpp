#include "assembler/WordLists.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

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

// A word packed into one number, its first character in the high byte, for
// the dispatch table's binary search. The key holds kKeyLetters characters;
// every entry of MnemonicList must fit (checked below).
using Key = uint64_t;
constexpr std::size_t kKeyLetters = sizeof(Key);

constexpr Key pack(std::string_view m) {
    Key k = 0;
    for (std::size_t i = 0; i < kKeyLetters; ++i)
        k = k << 8 | (i < m.size() ? static_cast<uint8_t>(m[i]) : 0);
    return k;
}

struct Word {
    std::string_view name;
    Encoder encoder;
};

// The encoder of every entry of MnemonicList; END has none (the reader
// turns it into the end of the text).
// clang-format off
constexpr Word kWords[] = {
    {"ADC", AssembleArithmetic}, {"SBC", AssembleArithmetic}, {"ADD", AssembleArithmetic},
    {"SUB", AssembleArithmetic},
    {"AND", AssembleLogic}, {"CP", AssembleLogic}, {"OR", AssembleLogic}, {"XOR", AssembleLogic},
    {"BIT", AssembleBitOp}, {"SET", AssembleBitOp}, {"RES", AssembleBitOp},
    {"CALL", AssembleJump}, {"DJNZ", AssembleJump}, {"JP", AssembleJump}, {"JR", AssembleJump},
    {"RET", AssembleJump}, {"RST", AssembleJump},
    {"DEC", AssembleMisc}, {"INC", AssembleMisc}, {"EX", AssembleMisc}, {"IM", AssembleMisc},
    {"IN", AssembleMisc}, {"OUT", AssembleMisc}, {"POP", AssembleMisc}, {"PUSH", AssembleMisc},
    {"LD", AssembleLD},
    {"RL", AssembleRotate}, {"RLC", AssembleRotate}, {"RR", AssembleRotate},
    {"RRC", AssembleRotate}, {"SLA", AssembleRotate}, {"SRA", AssembleRotate},
    {"SRL", AssembleRotate},
    {"SLIA", AssembleSLIA},
    {"BRK", AssembleDirective}, {"EQU", AssembleDirective}, {"ORG", AssembleDirective},
    {"DB", AssembleDirective}, {"DW", AssembleDirective}, {"DS", AssembleDirective},
    {"CCF", AssembleNoOperand}, {"CPL", AssembleNoOperand}, {"DAA", AssembleNoOperand},
    {"DI", AssembleNoOperand}, {"EI", AssembleNoOperand}, {"EXX", AssembleNoOperand},
    {"HALT", AssembleNoOperand}, {"NOP", AssembleNoOperand}, {"RLA", AssembleNoOperand},
    {"RLCA", AssembleNoOperand}, {"RRA", AssembleNoOperand}, {"RRCA", AssembleNoOperand},
    {"SCF", AssembleNoOperand}, {"CPD", AssembleNoOperand}, {"CPDR", AssembleNoOperand},
    {"CPI", AssembleNoOperand}, {"CPIR", AssembleNoOperand}, {"IND", AssembleNoOperand},
    {"INDR", AssembleNoOperand}, {"INI", AssembleNoOperand}, {"INIR", AssembleNoOperand},
    {"LDI", AssembleNoOperand}, {"LDIR", AssembleNoOperand}, {"LDD", AssembleNoOperand},
    {"LDDR", AssembleNoOperand}, {"NEG", AssembleNoOperand}, {"OTDR", AssembleNoOperand},
    {"OTIR", AssembleNoOperand}, {"OUTD", AssembleNoOperand}, {"OUTI", AssembleNoOperand},
    {"RETI", AssembleNoOperand}, {"RETN", AssembleNoOperand}, {"RLD", AssembleNoOperand},
    {"RRD", AssembleNoOperand},
    {"END", nullptr},
};
// clang-format on

// Runs each on the entries of MnemonicList in turn while it returns true;
// true when it did for them all.
template <typename Each>
constexpr bool everyListEntry(Each each) {
    for (std::size_t at = 1; at < MnemonicList.size();) {
        const std::size_t end = MnemonicList.find('/', at);
        if (!each(MnemonicList.substr(at, end - at))) return false;
        at = end + 1;
    }
    return true;
}

constexpr std::size_t kListEntries = [] {
    std::size_t n = 0;
    everyListEntry([&n](std::string_view) { return ++n != 0; });
    return n;
}();

// Every word of the list fits the key, so none is silently unknown, and the
// table names each of them once.
static_assert(everyListEntry([](std::string_view w) {
                  return !w.empty() && w.size() <= kKeyLetters;
              }),
              "a word of MnemonicList is longer than the dispatch key holds");
static_assert(std::size(kWords) == kListEntries && everyListEntry([](std::string_view w) {
                  std::size_t rows = 0;
                  for (const Word& row : kWords) rows += row.name == w;
                  return rows == 1;
              }),
              "the dispatch table and MnemonicList name different words");

struct Row {
    Key key;
    Encoder encoder;
};

// The dispatch table of AssembleStatement, sorted by key.
constexpr auto kTable = [] {
    std::array<Row, std::size(kWords)> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = Row{pack(kWords[i].name), kWords[i].encoder};
    std::sort(t.begin(), t.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    return t;
}();

// The row of a mnemonic in any case, or nullptr. The key is packed as it
// is upper-cased, in one pass over the word.
const Row* findRow(std::string_view mnemonic) {
    if (mnemonic.empty() || mnemonic.size() > kKeyLetters) return nullptr;
    Key key = 0;
    for (const char c : mnemonic) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        key = key << 8 | static_cast<uint8_t>(upper);
    }
    key <<= 8 * (kKeyLetters - mnemonic.size());
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), key,
                                     [](const Row& r, Key k) { return r.key < k; });
    return it != kTable.end() && it->key == key ? &*it : nullptr;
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
