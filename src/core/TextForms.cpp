/*
 * Builds display text for numbers, memory words and ports; the other forms are put together from
 * HexForm and PlainDecimal.
 */
#include "core/TextForms.h"

#include <cstdio>

#include "core/RAMStore.h"

namespace corvalis {

std::string HexForm(int64_t value, int digits) {
    char buf[24];
    // digits is a minimum width: HexForm(0x1234, 2) still gives 1234. A negative value comes out
    // as 16 digits.
    std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(value));
    return buf;
}

std::string PlainDecimal(int64_t value) {
    return std::to_string(value);
}

// 200 gives 200 (-56); up to 127 both readings agree and one is shown.
std::string SignedByteForm(int value) {
    if (value <= 127) return PlainDecimal(value);
    return PlainDecimal(value) + " (" + std::to_string(value - 256) + ")";
}

std::string SignedWordForm(int32_t value) {
    if (value <= 32767) return PlainDecimal(value);
    return PlainDecimal(value) + " (" + std::to_string(value - 65536) + ")";
}

std::string MemoryWordText(std::string_view prefix, const RAMStore& ram, int32_t address) {
    return std::string(prefix) + HexForm(ram.word(address), 4);
}

std::string PortIndexText(int byte) {
    return "(Port) = " + HexForm(byte, 2);
}

// Masked first, so -1 gives FF (255).
std::string ByteDisplay(int byte) {
    return HexForm(byte & 0xFF, 2) + " (" + PlainDecimal(byte & 0xFF) + ")";
}

}  // namespace corvalis
