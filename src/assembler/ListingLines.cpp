/*
 * Recognises listing lines that start with an address and reads it back through the assembler's
 * own number reader.
 */
#include "assembler/ListingLines.h"

#include <string>

#include "assembler/NumberValue.h"

namespace corvalis {

bool IsListingAddressLine(std::u16string_view line) {
    if (line.empty()) return false;
    const char16_t c = line.front();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

std::optional<int32_t> ListingLineAddress(std::u16string_view line) {
    std::string text = "0";
    for (char16_t c : line.substr(0, 4)) {
        // Checked before the cast, which would narrow U+0130 to '0' and accept it.
        if (c > 0x7F) return std::nullopt;
        text += static_cast<char>(c);
    }
    text += 'h';
    int32_t address = 0;
    if (!value(text, address)) return std::nullopt;
    return address;
}

}  // namespace corvalis
