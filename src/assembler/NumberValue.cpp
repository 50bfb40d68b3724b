#include "assembler/NumberValue.h"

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

    // Upper case by ASCII alone: the text is Latin-1 bytes.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    std::size_t length = text.size();
    int base = 10;
    if (length > 0) {
        if (const int suffix = baseOfSuffix(upper(text[length - 1]))) {
            base = suffix;
            --length;
        }
    }

    // A negative number may reach one further than a positive one.
    const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
    int64_t magnitude = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int d = digitIn(upper(text[i]), base, i == 0);
        if (d < 0) return false;
        magnitude = magnitude * base + d;
        if (magnitude > limit) return false;
    }
    result = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace corvalis
