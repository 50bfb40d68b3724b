#pragma once

#include <string>
#include <string_view>

namespace corvalis {

class SourceAssembly;

// Computes an expression written without blanks, as the reader meets it in a
// word: numbers (as NumberValue reads them) and symbols (a first letter A..Z;
// "$" and names beginning with "_" are bad numbers here), "*" and "/" before
// "+" and "-", left to right within a level, "/" rounding toward minus
// infinity. A "+" or "-" at the start or right after an operator is a sign
// (5*-3 is -15); "*", "/" or "+" at the start read as if 0 stood before.
// When the whole text is in parentheses the result is too ("(5)"), and only
// the first parenthesised group inside is computed: a later one leaves bad
// numbers. Returns the value as decimal text. A bad digit gives 0 for that
// number and "N"; an undefined symbol 0 and "U"; a result or a step outside
// 32 bits signed, or a division by zero, makes the whole value 0 with "N".
std::string EvaluateExpression(SourceAssembly& a, std::string_view text);

}  // namespace corvalis
