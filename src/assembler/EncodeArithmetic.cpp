#include "assembler/EncodeArithmetic.h"

#include "assembler/FormEncoder.h"
#include "assembler/InstructionForm.h"

namespace corvalis {

namespace {

using namespace forms;
using enum Shape;

// The eight operations on the accumulator, from the operation's base
// 80H + 8 x k (ADD 0, ADC 1, SUB 2, SBC 3, AND 4, XOR 5, OR 6, CP 7). The
// halves are the H and L forms behind DD or FD.
constexpr Form kOperand[] = {
    {{RegM}, 0x00},
    {{Byte}, 0x46},
    {{Indexed}, 0x06},
    {{Half}, 0x00},
};

// ADD, ADC and SBC name the accumulator: there is no short form.
constexpr Form kAccumulator[] = {
    {{"A", RegM}, 0x00},
    {{"A", Byte}, 0x46},
    {{"A", Indexed}, 0x06},
    {{"A", Half}, 0x00},
};

constexpr Form kAdd16[] = {
    {{"HL", 16 * Pair}, 0x09},
    {{IndexReg, 16 * PairNoHL}, 0x09},
    {{IndexReg, IndexReg}, 0x29},  // ADD IX,IX; never IX with IY
};
constexpr Form kAdc16[] = {{{"HL", 16 * Pair}, 0x4A, Prefix::ED}};
constexpr Form kSbc16[] = {{{"HL", 16 * Pair}, 0x42, Prefix::ED}};

constexpr Family kFamilies[] = {
    {"ADD", Reading::Fixed, Characters::AfterRegister, {{{kAccumulator, 0x80}, {kAdd16}}}},
    {"ADC", Reading::Fixed, Characters::AfterRegister, {{{kAccumulator, 0x88}, {kAdc16}}}},
    {"SUB", Reading::OptionalA, Characters::Always, {{{kOperand, 0x90}}}},
    {"SBC", Reading::Fixed, Characters::AfterRegister, {{{kAccumulator, 0x98}, {kSbc16}}}},
    {"AND", Reading::OptionalA, Characters::Always, {{{kOperand, 0xA0}}}},
    {"XOR", Reading::OptionalA, Characters::Always, {{{kOperand, 0xA8}}}},
    {"OR", Reading::OptionalA, Characters::Always, {{{kOperand, 0xB0}}}},
    {"CP", Reading::OptionalA, Characters::Always, {{{kOperand, 0xB8}}}},
};

}  // namespace

int AssembleArithmetic(SourceAssembly& a, std::string_view mnemonic) {
    return FormEncoder::Encode(a, kFamilies, mnemonic);
}

int AssembleLogic(SourceAssembly& a, std::string_view mnemonic) {
    return FormEncoder::Encode(a, kFamilies, mnemonic);
}

}  // namespace corvalis
