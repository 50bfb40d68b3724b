/*
 * Both functions use one digit test, so Read gives raw text the same value as its filtered form.
 */
#include "devices/HexEntry.h"

namespace corvalis {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string HexEntry::Filter(std::string_view text) {
    std::string kept;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit >= 0) kept += "0123456789ABCDEF"[digit];
    }
    return kept;
}

std::optional<uint32_t> HexEntry::Read(std::string_view text) {
    std::optional<uint32_t> value;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit < 0) continue;
        // The first digit turns nothing into a number, so "0" differs from no entry; "1G2" reads
        // as 12 hex.
        value = value.value_or(0) << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

}  // namespace corvalis
