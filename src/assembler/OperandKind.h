#pragma once

#include <string_view>

namespace corvalis {

// The class of an operand, after blanks and tabs are removed and letters
// upper-cased:
//   a piece of RegisterNames   the text itself (A, (HL), AF', also F, X, XL ...)
//   "n"                        first character a digit, "+" or "-"
//   "label"                    any other first character but "("
//   "(n)", "(label)"           "(" and then a number, or anything else, with
//                              no sign in the fourth place
//   "(IX+n)", "(IY+n)"         (IX or (IY, a sign, then a digit or sign
//   "(IX+label)", "(IY+label)" the same with any other fifth character
//   ""                         "(" and a sign in the fourth place after
//                              something other than IX or IY; and the
//                              statement ends "_EOL", ";", "_EOF", so that a
//                              missing operand matches no form
// The result stays valid for the program's life (it views static text).
std::string_view OperandKind(std::string_view operand);

// NZ 0, Z 1, NC 2, C 3, PO 4, PE 5, P 6, M 7; anything else -1.
int ConditionNumber(std::string_view text);
// The same, with anything else 0.
int ConditionCode(std::string_view text);
// BC and (BC) 0; DE and (DE) 1; HL, IX and IY 2; SP and AF 3; anything else 0.
int RegisterPairCode(std::string_view text);
// B 0, C 1, D 2, E 3, H 4, L 5, (HL) 6, A 7; anything else 0.
int RegisterCode(std::string_view text);

}  // namespace corvalis
