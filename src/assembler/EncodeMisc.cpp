/*
 * Encodes eight mnemonics by table alone: a row pairs operand shapes with an opcode, and
 * FormEncoder does the reading, matching and byte output. The family list ties a mnemonic to its
 * rows, so AssembleMisc only has to hand that list on. Rows are tried from the top, and the first
 * that fits all the operands is used.
 */
#include "assembler/EncodeMisc.h"

#include "assembler/FormEncoder.h"
#include "assembler/InstructionForm.h"

namespace corvalis {

namespace {

using namespace forms;
using enum Shape;

constexpr Form kExchange[] = {
    {{"AF", "AF'"}, 0x08},
    {{"DE", "HL"}, 0xEB},
    {{"(SP)", "HL"}, 0xE3},
    {{"(SP)", IndexReg}, 0xE3},
};

// A scaled shape adds its code times the scale to the opcode: AF has code 3, so PUSH AF is C5H +
// 30H = F5H.
constexpr Form kPush[] = {{{16 * StackPair}, 0xC5}, {{IndexReg}, 0xE5}};
constexpr Form kPop[] = {{{16 * StackPair}, 0xC1}, {{IndexReg}, 0xE1}};

// The halves are INC H and INC L behind DD or FD.
constexpr Form kIncrement[] = {
    {{8 * RegM}, 0x04}, {{16 * Pair}, 0x03}, {{IndexReg}, 0x23},
    {{8 * Half}, 0x04}, {{Indexed}, 0x34},
};
constexpr Form kDecrement[] = {
    {{8 * RegM}, 0x05}, {{16 * Pair}, 0x0B}, {{IndexReg}, 0x2B},
    {{8 * Half}, 0x05}, {{Indexed}, 0x35},
};

// IN A,(C) misses the first row, whose port must be a number or label, and takes the second: 40H +
// 8 * 7 = 78H after ED.
constexpr Form kIn[] = {
    {{"A", Port}, 0xDB},
    {{8 * Reg, "(C)"}, 0x40, Prefix::ED},
    {{"F", "(C)"}, 0x70, Prefix::ED},  // undocumented: the flags only
};
constexpr Form kOut[] = {
    {{Port, "A"}, 0xD3},
    {{"(C)", 8 * Reg}, 0x41, Prefix::ED},
    {{"(C)", Zero}, 0x71, Prefix::ED},  // undocumented
};

// IM reads the number at the start of its operand (IM 2H is IM 2).
constexpr Form kMode[] = {
    {{Lead("0")}, 0x46, Prefix::ED},
    {{Lead("1")}, 0x56, Prefix::ED},
    {{Lead("2")}, 0x5E, Prefix::ED},
};

constexpr Family kFamilies[] = {
    {"EX", Reading::Fixed, Characters::Never, {{{kExchange}}}},
    {"PUSH", Reading::Fixed, Characters::Never, {{{kPush}}}},
    {"POP", Reading::Fixed, Characters::Never, {{{kPop}}}},
    {"INC", Reading::Fixed, Characters::Never, {{{kIncrement}}}},
    {"DEC", Reading::Fixed, Characters::Never, {{{kDecrement}}}},
    {"IN", Reading::Fixed, Characters::Never, {{{kIn}}}},
    {"OUT", Reading::Fixed, Characters::Never, {{{kOut}}}},
    {"IM", Reading::Fixed, Characters::Never, {{{kMode}}}},
};

}  // namespace

int AssembleMisc(SourceAssembly& a, std::string_view mnemonic) {
    return FormEncoder::Encode(a, kFamilies, mnemonic);
}

}  // namespace corvalis
