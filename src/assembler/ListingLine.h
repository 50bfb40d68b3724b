#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "assembler/StatementBytes.h"

namespace corvalis {

// One statement's entry of a listing line (the driver ends the line):
//   columns 1-4    the address, four upper-case hex digits
//           5      "*" when a breakpoint lies in the statement's bytes
//           6-17   the bytes, padded with blanks to 12
//           18     the error letter, or a blank
//           19     a blank
//           20-32  the label column (13 characters)
//           33-    the text, then blanks up to 21 characters, at least one
// The listing window's breakpoint toggle reads columns 1 to 5 back.
void AppendListingEntry(std::string& out, int32_t address, bool marker, const StatementBytes& bytes,
                        char error, std::string_view label, std::string_view text);

// A full DB or DW line: the same columns with a blank marker, the text not
// padded, and CR LF at once.
void AppendFullLine(std::string& out, int32_t address, const StatementBytes& bytes, char error,
                    std::string_view label, std::string_view text);

// The symbol table's entry: the value's four hex digits, a blank, and the
// first 14 characters of the name padded to 15.
void AppendSymbolEntry(std::string& out, std::string_view name, uint16_t value);

}  // namespace corvalis
