#pragma once

#include <cstdint>
#include <string>

namespace corvalis {

// The assembler's number literal: an optional sign, digits, and an optional
// base suffix B (binary), D (decimal), H (hexadecimal) or O (octal), in either
// case; without a suffix the number is decimal. Hexadecimal must begin with a
// digit (0FFH, not FFH), so a hexadecimal number ending in B or D needs its H.
//
// A leading "+" or "-" is removed from the caller's text. result gets the
// number, negated after "-". An empty text, or one that is only a sign or a
// suffix, gives 0 and is good. A digit that is not valid in the base, or a
// number whose size does not fit in 32 bits signed, gives 0 and the answer
// false: the statement error "N" of the assembler.
//
// Other windows read a listing line's address with it: value("0" + four
// digits + "h") reads 0000H..FFFFH whether or not the first digit is a letter.
bool value(std::string& text, int32_t& result);

}  // namespace corvalis
