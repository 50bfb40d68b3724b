#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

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
    // One operand token as read, with what the tokenizer said of it and
    // what the rows test of it, worked out once as it is read.
    struct Operand {
        std::string token;           // as the tokenizer returned it
        std::string_view kind;       // its OperandKind class, "n" for a character constant
        std::string expressionText;  // the source text of a computed token
        uint16_t classes = 0;        // the register and operand classes of kind (FormEncoder.cpp)
        int8_t condition = -1;       // the condition code it names (NZ .. M), -1 for none
        bool end = false;            // a line end, comment or end of text: no operand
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
    // The operands read, at most a row's arity, kept in place.
    class Operands {
    public:
        void push_back(Operand o) {
            if (size_ < items_.size()) items_[size_++] = std::move(o);
        }
        void clear() { size_ = 0; }
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        Operand& front() { return items_[0]; }
        const Operand& front() const { return items_[0]; }
        const Operand& operator[](std::size_t i) const { return items_[i]; }

    private:
        std::array<Operand, std::tuple_size_v<decltype(forms::Form::ops)>> items_;
        std::size_t size_ = 0;
    };
    Operands operands_;
};

}  // namespace corvalis
