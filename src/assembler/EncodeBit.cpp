#include "assembler/EncodeBit.h"

#include "assembler/FormEncoder.h"
#include "assembler/InstructionForm.h"

namespace corvalis {

namespace {

using namespace forms;
using enum Shape;

// From the operation's base: BIT 40H, RES 80H, SET C0H. The bit number is
// taken AND 7, whatever its value.
constexpr Form kBit[] = {
    {{8 * Bit, RegM}, 0x00, Prefix::CB}, {{8 * Bit, Indexed}, 0x06, Prefix::CB},  // DD CB d op
};

// The undocumented register-copy form of SET and RES, register first: the
// processor also copies the changed byte into the register. BIT has none.
constexpr Form kCopy[] = {
    {{Reg, 8 * Bit, Indexed}, 0x00, Prefix::CB},
};

constexpr Family kFamilies[] = {
    {"BIT", Reading::Fixed, Characters::Never, {{{kBit, 0x40}}}},
    {"RES", Reading::Fixed, Characters::Never, {{{kBit, 0x80}, {kCopy, 0x80}}}},
    {"SET", Reading::Fixed, Characters::Never, {{{kBit, 0xC0}, {kCopy, 0xC0}}}},
};

}  // namespace

int AssembleBitOp(SourceAssembly& a, std::string_view mnemonic) {
    return FormEncoder::Encode(a, kFamilies, mnemonic);
}

}  // namespace corvalis
