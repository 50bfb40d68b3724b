#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/InstructionForm.h"

namespace corvalis {

class SourceAssembly;

// Encodes one statement of an instruction family from its table of forms:
// reads the operands the family's reading asks for, takes the first row that
// fits them all, and sets the statement's bytes and listing text; a form that
// no row holds goes to OperandError with the operands read up to the first
// that no row takes. A line end, comment or end of text where an operand
// must stand fits no row, so a missing operand is an "O" too.
class FormEncoder {
public:
    // One operand token as read, with what the tokenizer said of it.
    struct Operand {
        std::string token;           // as the tokenizer returned it
        std::string kind;            // its OperandKind class, "n" for a character constant
        std::string expressionText;  // the source text of a computed token
        bool expression = false;
        bool character = false;
    };

    FormEncoder(SourceAssembly& a, const forms::Family& family, std::string_view mnemonic);

    // Encodes the statement by the family of families whose mnemonic it is
    // (compared upper-cased); a mnemonic of none is rejected.
    static int Encode(SourceAssembly& a, std::span<const forms::Family> families,
                      std::string_view mnemonic);

    // The statement's size: the bytes placed, 0 when rejected.
    int encode();

    // The number at the start of a text as a plain decimal reading sees it:
    // sign, digits, fraction and exponent (E or D), or &H and &O digits; the
    // reading stops at the first character that does not fit, and gives 0
    // when no digit was read. IM and OUT (C),0 take their operand this way.
    static double LeadingNumber(const std::string& text);

private:
    Operand readOperand();
    void readOperands();
    const forms::Form* firstRowTaking(std::size_t count, uint8_t& base) const;
    bool anyRowTakes(std::size_t count, bool wantsMore) const;
    bool fits(const forms::Form& form, std::size_t count) const;
    int emit(const forms::Form& form, uint8_t base);
    uint8_t relative(const Operand& o);
    std::string listed(const forms::Op& op, const Operand& operand) const;

    SourceAssembly& a_;
    const forms::Family& family_;
    std::string_view mnemonic_;
    std::vector<Operand> operands_;
};

}  // namespace corvalis
