/*
 * Appends fixed-width columns to the caller's string without clearing it, so entries can share a
 * line. Both statement layouts take everything up to the label from one helper. They differ in
 * marker, padding and line end.
 */
#include "assembler/ListingLine.h"

#include <algorithm>

namespace corvalis {

namespace {
void appendHex4(std::string& out, int32_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xF];
}

void appendColumns(std::string& out, int32_t address, char marker, const StatementBytes& bytes,
                   char error, std::string_view label) {
    appendHex4(out, address & 0xFFFF);
    out += marker;
    const std::size_t before = out.size();
    bytes.appendText(out);
    // The min keeps the unsigned subtraction from wrapping when the bytes' text passes 12
    // characters; 8 characters get 4 blanks.
    out.append(12 - std::min<std::size_t>(12, out.size() - before), ' ');
    out += error;
    out += ' ';
    // Appended as given: the caller must supply it at its 13-character width, or the text column
    // shifts.
    out += label;
}
}  // namespace

void AppendListingEntry(std::string& out, int32_t address, bool marker, const StatementBytes& bytes,
                        char error, std::string_view label, std::string_view text) {
    appendColumns(out, address, marker ? '*' : ' ', bytes, error, label);
    out += text;
    out.append(text.size() < 21 ? 21 - text.size() : 1, ' ');
}

void AppendFullLine(std::string& out, int32_t address, const StatementBytes& bytes, char error,
                    std::string_view label, std::string_view text) {
    appendColumns(out, address, ' ', bytes, error, label);
    out += text;
    out += "\r\n";
}

void AppendSymbolEntry(std::string& out, std::string_view name, uint16_t value) {
    appendHex4(out, value);
    out += ' ';
    name = name.substr(0, 14);
    out += name;
    out.append(15 - name.size(), ' ');
}

}  // namespace corvalis
