/*
 * Writes each byte as two hex digits, high half first, so 3EH gives "3E".
 */
#include "assembler/StatementBytes.h"

namespace corvalis {

void StatementBytes::appendText(std::string& out) const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < count_; ++i) {
        if (i > 0) out += ' ';
        out += kDigits[bytes_[i] >> 4];
        out += kDigits[bytes_[i] & 0xF];
    }
}

}  // namespace corvalis
