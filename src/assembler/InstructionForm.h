#pragma once

// The operand forms of an instruction family, as tables. A row names the
// operand shapes it accepts and the opcode they make:
//
//     {{8 * Reg, RegM}, 0x40}          LD r,r'     40H + 8 x r + r'
//     {{Reg, 8 * Bit, Indexed}, 0, CB} SET r,b,(IX+d)  DD CB d base + 8 x b + r
//
// An operand with a code (a register, a pair, a condition, a bit number, a
// restart address) adds its code times its scale to the opcode; an operand
// with a value (a displacement, an immediate byte or word, a port, an address)
// adds its bytes after the opcode, in operand order; an index operand (IX, IY,
// their halves, (IX+d)) puts DD or FD in front. A row's opcode is added to the
// base of the mnemonic that uses the table, so ADD and CP, or RLC and SRL,
// share one table.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace corvalis::forms {

// What an operand may be, in the classes of OperandKind.
enum class Shape : uint8_t {
    None,
    Name,         // exactly the row's class text: "A", "(HL)", "AF'", "(C)", "F" ...
    Reg,          // A B C D E H L, code B 0 ... L 5, A 7
    RegM,         // the same and (HL), code 6
    RegLow,       // A B C D E: the registers that may stand beside an index half
    Half,         // IXU IXL IYU IYL: code 4 (high) or 5 (low), prefix DD or FD
    IndexReg,     // IX IY: prefix DD or FD
    IndexInd,     // (IX) (IY): prefix
    Indexed,      // (IX) (IX+n) (IX+label) and the IY three: prefix, displacement byte
    Pair,         // BC DE HL SP, code 0 to 3
    PairNoHL,     // BC DE SP
    StackPair,    // BC DE HL AF, AF code 3
    Byte,         // n, label: an immediate byte
    Word,         // n, label: an immediate word, low byte first
    Address,      // (n), (label): a word, low byte first
    Port,         // (n), (label): a byte
    Relative,     // n: the displacement itself; label: its distance from the next instruction
    Condition,    // NZ Z NC C PO PE P M, code 0 to 7
    JrCondition,  // NZ Z NC C
    Bit,          // n, label: the bit number, its value AND 7
    Restart,      // any token whose number is 0, 8, ... 56: code the number
    Mode,         // any token whose leading number is the row's text ("0", "1", "2")
    Zero,         // n whose leading number is 0
    Ignored,      // any token: read, neither encoded nor listed
};

struct Op {
    Shape shape = Shape::None;
    std::string_view name;  // Name and Mode
    uint8_t scale = 1;      // the code is added to the opcode this many times

    constexpr Op() = default;
    constexpr Op(Shape s) : shape(s) {}  // implicit: rows read as their shapes
    template <std::size_t N>
    constexpr Op(const char (&text)[N]) : shape(Shape::Name), name(text, N - 1) {}
};

constexpr Op operator*(int scale, Shape s) {
    Op op(s);
    op.scale = static_cast<uint8_t>(scale);
    return op;
}

constexpr Op Lead(std::string_view number) {
    Op op(Shape::Mode);
    op.name = number;
    return op;
}

// The bytes in front of the opcode. With an indexed operand, CB makes the
// four-byte form DD CB d op, the displacement before the opcode.
enum class Prefix : uint8_t { None, ED, CB };

struct Form {
    std::array<Op, 3> ops{};
    uint8_t arity = 0;
    uint8_t opcode = 0;
    Prefix prefix = Prefix::None;

    constexpr Form(std::initializer_list<Op> operands, int op, Prefix p = Prefix::None)
        : opcode(static_cast<uint8_t>(op)), prefix(p) {
        for (const Op& o : operands) ops[arity++] = o;
    }
};

// How many operand tokens a mnemonic reads.
enum class Reading : uint8_t {
    Fixed,          // one more while a row that the tokens so far fit wants more
    TrailingToken,  // the first, then one more unless the line or a comment ends there
    OptionalA,      // one; after A, the next one replaces it unless the line ends there
    OptionalFirst,  // one, given back when no row takes it (RET and RET cc)
};

// Where a double-quoted token is a character constant, class "n", rather than
// a label: never, after a first operand A to L, or always (a single operand).
enum class Characters : uint8_t { Never, AfterRegister, Always };

struct FormSet {
    std::span<const Form> forms;
    uint8_t base = 0;
};

struct Family {
    std::string_view mnemonic;
    Reading reading;
    Characters characters;
    std::array<FormSet, 2> sets;
};

}  // namespace corvalis::forms
