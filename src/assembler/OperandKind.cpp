/*
 * Sorts operand text into classes, and turns register, pair and condition names into their numeric
 * codes. Classification works on a copy without blanks and in upper case, tries the register list
 * first, and only then judges by the first few characters. The code lookups compare exactly, so
 * they need text already in that form.
 */
#include "assembler/OperandKind.h"

#include <algorithm>
#include <string>

#include "assembler/SourceAssembly.h"
#include "assembler/WordLists.h"

namespace corvalis {

namespace {
bool isDigitOrSign(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}
bool isSign(char c) {
    return c == '+' || c == '-';
}
}  // namespace

std::string_view OperandKind(std::string_view operand) {
    if (IsStatementEnd(operand)) return {};
    std::string t;
    t.reserve(operand.size());
    for (char c : operand) {
        if (c == ' ' || c == '\t') continue;
        t += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    // The result must view the list, since t dies on return.
    if (const std::size_t at = RegisterNames.find(t); at != std::string_view::npos) {
        return RegisterNames.substr(at, t.size());
    }
    const char first = t[0];  // t is not empty: the empty text is a piece of the list
    if (first != '(') return isDigitOrSign(first) ? "n" : "label";
    const char second = t.size() > 1 ? t[1] : '\0';
    const char fourth = t.size() > 3 ? t[3] : '\0';
    // The fourth character decides: (IX+5) has "+" there and a digit after it, giving "(IX+n)",
    // while (12+3) has the sign but no index register and ends in the empty class.
    if (!isSign(fourth)) return isDigitOrSign(second) ? "(n)" : "(label)";
    const std::string_view reg = std::string_view(t).substr(1, 2);
    const bool number = t.size() > 4 && isDigitOrSign(t[4]);
    if (reg == "IX") return number ? "(IX+n)" : "(IX+label)";
    if (reg == "IY") return number ? "(IY+n)" : "(IY+label)";
    return {};
}

int ConditionNumber(std::string_view text) {
    static constexpr std::string_view kCodes[] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
    for (int i = 0; i < 8; ++i) {
        if (text == kCodes[i]) return i;
    }
    return -1;
}

// Unknown text gives 0 just as NZ does; ConditionNumber tells them apart.
int ConditionCode(std::string_view text) { return std::max(0, ConditionNumber(text)); }

int RegisterPairCode(std::string_view text) {
    if (text == "BC" || text == "(BC)") return 0;
    if (text == "DE" || text == "(DE)") return 1;
    if (text == "HL" || text == "IX" || text == "IY") return 2;
    if (text == "SP" || text == "AF") return 3;
    return 0;
}

int RegisterCode(std::string_view text) {
    static constexpr std::string_view kCodes[] = {"B", "C", "D", "E", "H", "L", "(HL)", "A"};
    for (int i = 0; i < 8; ++i) {
        if (text == kCodes[i]) return i;
    }
    return 0;
}

}  // namespace corvalis
