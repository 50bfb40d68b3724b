#include "assembler/NumberValue.h"

#include <cctype>
#include <cstdint>

namespace corvalis {

namespace {

int baseOfSuffix(char c) {
    switch (c) {
        case 'B': return 2;
        case 'D': return 10;
        case 'H': return 16;
        case 'O': return 8;
        default: return 0;
    }
}

// The digit's worth, or -1 when it has none in base. A letter never starts a
// number, so a name can never be read as hexadecimal.
int digitIn(char c, int base, bool first) {
    int d = -1;
    if (c >= '0' && c <= '9') {
        d = c - '0';
    } else if (c >= 'A' && c <= 'F' && !first) {
        d = c - 'A' + 10;
    }
    return d < base ? d : -1;
}

}  // namespace

bool value(std::string& text, int32_t& result) {
    result = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }

    std::string digits = text;
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int base = 10;
    if (!digits.empty()) {
        if (const int suffix = baseOfSuffix(digits.back())) {
            base = suffix;
            digits.pop_back();
        }
    }

    // A negative number may reach one further than a positive one.
    const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
    int64_t magnitude = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int d = digitIn(digits[i], base, i == 0);
        if (d < 0) return false;
        magnitude = magnitude * base + d;
        if (magnitude > limit) return false;
    }
    result = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace corvalis
