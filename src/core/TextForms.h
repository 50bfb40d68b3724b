#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvalis {

class RAMStore;

// The text forms in which the windows show values. Pure functions, shared by
// the windows and the tests.

// Upper-case hex digits padded with "0" to digits: HexForm(10, 2) is "0A".
std::string HexForm(int64_t value, int digits);
// Decimal digits, no sign, no padding: "0", "255", "65535".
std::string PlainDecimal(int64_t value);
// 0..127 plain; above 127 also the value minus 256: "255 (-1)".
std::string SignedByteForm(int value);
// 0..32767 plain; above 32767 also the value minus 65536: "32768 (-32768)".
std::string SignedWordForm(int32_t value);
// A label's prefix ("(BC) = ") and the word at address, low byte first, in
// 4 hex digits; the high byte of FFFFH comes from 0000H.
std::string MemoryWordText(std::string_view prefix, const RAMStore& ram, int32_t address);
// The IN and OUT frames' byte: "(Port) = 3C".
std::string PortIndexText(int byte);
// The device and peripheral windows' byte: two hex digits and the decimal
// value in parentheses, "FC (252)", "00 (0)".
std::string ByteDisplay(int byte);

}  // namespace corvalis
