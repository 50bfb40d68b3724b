#pragma once

#include <cstdint>
#include <string_view>

namespace corvalis {

constexpr int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

// Base to a power of 0 or more, by repeated 32-bit multiplication; Power(2, k)
// is the mask of bit k. Results beyond 32 bits wrap.
int32_t Power(int base, int exponent);

// Hexadecimal text to its value, most significant digit first. Unchecked, as
// the entry fields that call it let only 0-9 and A-F through: "0".."9" count
// as their digit, every other character as its code minus "A" plus 10 (so
// "a" gives 42 and "-1" gives -159). Empty text gives 0; beyond 32 bits wraps.
int32_t HexToLong(std::string_view text);

}  // namespace corvalis
