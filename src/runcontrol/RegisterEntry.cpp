#include "runcontrol/RegisterEntry.h"

#include <array>

#include "core/Machine.h"
#include "core/NumericRoutines.h"

namespace corvalis {

namespace {

// What an entry key writes.
enum class Target {
    Byte,        // an 8-bit register through its setter
    Word,        // IX, IY or SP through its setter
    Pair,        // high half, then low half, each through its setter
    MemoryWord,  // the word in RAM at the register's or pair's address
    PC,
    INPortNumber,
    INPortByte,
    OUTPortNumber,
};

// Equal high and low mean a single register, which is how registerAddress tells it from a pair. In
// the port rows both are mere fillers that no code reads.
struct KeyRow {
    std::string_view key;
    Target target;
    Reg high;  // the register; for a pair its high half
    Reg low;   // a pair's low half
};

// Every value that the Registers window lets the user type.
constexpr std::array<KeyRow, 60> kKeys{{
    {"a dec", Target::Byte, Reg::A, Reg::A},
    {"a hex", Target::Byte, Reg::A, Reg::A},
    {"b dec", Target::Byte, Reg::B, Reg::B},
    {"b hex", Target::Byte, Reg::B, Reg::B},
    {"c dec", Target::Byte, Reg::C, Reg::C},
    {"c hex", Target::Byte, Reg::C, Reg::C},
    {"d dec", Target::Byte, Reg::D, Reg::D},
    {"d hex", Target::Byte, Reg::D, Reg::D},
    {"e dec", Target::Byte, Reg::E, Reg::E},
    {"e hex", Target::Byte, Reg::E, Reg::E},
    {"h dec", Target::Byte, Reg::H, Reg::H},
    {"h hex", Target::Byte, Reg::H, Reg::H},
    {"l dec", Target::Byte, Reg::L, Reg::L},
    {"l hex", Target::Byte, Reg::L, Reg::L},
    {"at dec", Target::Byte, Reg::At, Reg::At},
    {"at hex", Target::Byte, Reg::At, Reg::At},
    {"bt dec", Target::Byte, Reg::Bt, Reg::Bt},
    {"bt hex", Target::Byte, Reg::Bt, Reg::Bt},
    {"ct dec", Target::Byte, Reg::Ct, Reg::Ct},
    {"ct hex", Target::Byte, Reg::Ct, Reg::Ct},
    {"dt dec", Target::Byte, Reg::Dt, Reg::Dt},
    {"dt hex", Target::Byte, Reg::Dt, Reg::Dt},
    {"et dec", Target::Byte, Reg::Et, Reg::Et},
    {"et hex", Target::Byte, Reg::Et, Reg::Et},
    {"ht dec", Target::Byte, Reg::Ht, Reg::Ht},
    {"ht hex", Target::Byte, Reg::Ht, Reg::Ht},
    {"lt dec", Target::Byte, Reg::Lt, Reg::Lt},
    {"lt hex", Target::Byte, Reg::Lt, Reg::Lt},
    {"bc dec", Target::Pair, Reg::B, Reg::C},
    {"bc hex", Target::Pair, Reg::B, Reg::C},
    {"bc idx", Target::MemoryWord, Reg::B, Reg::C},
    {"de dec", Target::Pair, Reg::D, Reg::E},
    {"de hex", Target::Pair, Reg::D, Reg::E},
    {"de idx", Target::MemoryWord, Reg::D, Reg::E},
    {"hl dec", Target::Pair, Reg::H, Reg::L},
    {"hl hex", Target::Pair, Reg::H, Reg::L},
    {"hl idx", Target::MemoryWord, Reg::H, Reg::L},
    {"bct dec", Target::Pair, Reg::Bt, Reg::Ct},
    {"bct hex", Target::Pair, Reg::Bt, Reg::Ct},
    {"det dec", Target::Pair, Reg::Dt, Reg::Et},
    {"det hex", Target::Pair, Reg::Dt, Reg::Et},
    {"hlt dec", Target::Pair, Reg::Ht, Reg::Lt},
    {"hlt hex", Target::Pair, Reg::Ht, Reg::Lt},
    {"ix dec", Target::Word, Reg::IX, Reg::IX},
    {"ix hex", Target::Word, Reg::IX, Reg::IX},
    {"ix idx", Target::MemoryWord, Reg::IX, Reg::IX},
    {"iy dec", Target::Word, Reg::IY, Reg::IY},
    {"iy hex", Target::Word, Reg::IY, Reg::IY},
    {"iy idx", Target::MemoryWord, Reg::IY, Reg::IY},
    {"sp dec", Target::Word, Reg::SP, Reg::SP},
    {"sp hex", Target::Word, Reg::SP, Reg::SP},
    {"sp idx", Target::MemoryWord, Reg::SP, Reg::SP},
    {"pc", Target::PC, Reg::PC, Reg::PC},
    {"i dec", Target::Byte, Reg::I, Reg::I},
    {"i hex", Target::Byte, Reg::I, Reg::I},
    {"in dec", Target::INPortNumber, Reg::A, Reg::A},
    {"in hex", Target::INPortNumber, Reg::A, Reg::A},
    {"in idx", Target::INPortByte, Reg::A, Reg::A},
    {"out dec", Target::OUTPortNumber, Reg::A, Reg::A},
    {"out hex", Target::OUTPortNumber, Reg::A, Reg::A},
}};

const KeyRow* findKey(std::string_view key) {
    for (const KeyRow& row : kKeys) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// The blank is part of the test. Port numbers and the port byte are held to 16-bit limits, other
// entries to 32-bit ones.
bool isPortKey(std::string_view key) {
    return key.starts_with("in ") || key.starts_with("out ");
}

// Accepts one leading minus and then digits only; empty text or a lone minus gives no number.
std::optional<int32_t> readDecimal(std::string_view text, int64_t lowest, int64_t highest) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t magnitude = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        magnitude = magnitude * 10 + (ch - '0');
        // One past highest is let through because the lowest value's magnitude is that large: with
        // a highest of 32767, "-32768" passes here and is accepted below, while "32768" passes
        // here and is refused below.
        if (magnitude > highest + 1) return std::nullopt;  // keeps the sum in range
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < lowest || value > highest) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Takes capital digits only, which is what FilterEntryChar produces, and no sign. For a port
// "7FFF" is the largest value and "8000" is refused; leading zeros do no harm.
std::optional<int32_t> readHex(std::string_view text, int64_t highest) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char ch : text) {
        const bool digit = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F');
        if (!digit) return std::nullopt;
        value = value * 16 + (ch <= '9' ? ch - '0' : ch - 'A' + 10);
        if (value > highest) return std::nullopt;
    }
    // Within range and of digits only, the text reads as HexToLong reads it.
    return HexToLong(text);
}

// A pair's halves are joined with the high one on top: 12H and 34H give 1234H.
int registerAddress(const RegisterFile& regs, const KeyRow& row) {
    if (row.high == row.low) return regs.value(row.high);
    return regs.value(row.high) << 8 | regs.value(row.low);
}

}  // namespace

// Every known key without the " dec" ending is read as hex, so this covers "pc" and the " idx"
// keys as well.
std::optional<EntryMode> EntryModeOf(std::string_view key) {
    if (!findKey(key)) return std::nullopt;
    return key.ends_with(" dec") ? EntryMode::Dec : EntryMode::Hex;
}

// Returns 0 for a character to be dropped. In decimal mode a minus passes wherever it stands,
// since the position is unknown here; readDecimal refuses it anywhere but in front.
char FilterEntryChar(EntryMode mode, char c) {
    if (c >= '0' && c <= '9') return c;
    if (mode == EntryMode::Hex) {
        if (c >= 'a' && c <= 'f') return static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'F') return c;
        return 0;
    }
    return c == '-' ? c : 0;
}

// In hex mode "1g-af" becomes "1AF".
std::string FilterEntryText(EntryMode mode, std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (char entered = FilterEntryChar(mode, c)) kept.push_back(entered);
    }
    return kept;
}

std::optional<int32_t> ReadEntryNumber(std::string_view key, std::string_view text) {
    const std::optional<EntryMode> mode = EntryModeOf(key);
    if (!mode) return std::nullopt;
    if (*mode == EntryMode::Dec) {
        if (isPortKey(key)) return readDecimal(text, INT16_MIN, INT16_MAX);
        return readDecimal(text, INT32_MIN, INT32_MAX);
    }
    return readHex(text, isPortKey(key) ? INT16_MAX : INT32_MAX);
}

EntryResult CommitRegisterEntry(Machine& machine, std::string_view key, std::string_view text,
                                const std::function<void(int32_t)>& enterPC) {
    if (text.empty()) return EntryResult::Empty;
    if (machine.frame.AssemblyRunning()) return EntryResult::Refused;
    const KeyRow* row = findKey(key);
    const std::optional<int32_t> number = ReadEntryNumber(key, text);
    if (!row || !number) return EntryResult::Rejected;
    const int32_t n = *number;
    RegisterFile& regs = machine.regs;
    switch (row->target) {
        case Target::Byte:
        case Target::Word: regs.setValue(row->high, n); break;
        case Target::Pair:
            regs.setValue(row->high, n >> 8);  // arithmetic: floor of n / 256
            regs.setValue(row->low, n & 0xFF);
            break;
        case Target::MemoryWord: {
            const int address = registerAddress(regs, *row);
            machine.ram.poke(address, n & 0xFF);
            machine.ram.poke(address + 1, (n >> 8) & 0xFF);  // FFFFH + 1 is 0000H
            break;
        }
        case Target::PC:
            if (enterPC) enterPC(n);
            break;
        case Target::INPortNumber: machine.ReadINPort(n); break;
        case Target::INPortByte: machine.SetINPortValue(n); break;
        case Target::OUTPortNumber: machine.SelectOUTPort(n); break;
    }
    machine.CheckRegisterViews();
    return EntryResult::Written;
}

void ToggleRegisterBit(Machine& machine, Reg reg, int bit) {
    if (machine.frame.AssemblyRunning()) return;
    machine.regs.setValue(reg, machine.regs.value(reg) ^ 1 << bit);
}

}  // namespace corvalis
