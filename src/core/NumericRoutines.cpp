/*
 * Integer power and hexadecimal parsing, both worked out in uint32_t, where overflow wraps instead
 * of being undefined.
 */
#include "core/NumericRoutines.h"

namespace corvalis {

int32_t Power(int base, int exponent) {
    if (exponent <= 0) return 1;
    // Starting at base itself leaves exponent - 1 multiplications: Power(2, 3) goes 2, 4, 8.
    uint32_t result = static_cast<uint32_t>(base);
    for (int k = 1; k < exponent; ++k) result *= static_cast<uint32_t>(base);
    return static_cast<int32_t>(result);
}

int32_t HexToLong(std::string_view text) {
    uint32_t value = 0;
    for (char ch : text) {
        const int code = static_cast<unsigned char>(ch);
        const int digit = (code >= '0' && code <= '9') ? code - '0' : code - 'A' + 10;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
}

}  // namespace corvalis
