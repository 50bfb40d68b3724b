#include "assembler/EncodeRotate.h"

#include "assembler/FormEncoder.h"
#include "assembler/InstructionForm.h"

namespace corvalis {

namespace {

using namespace forms;
using enum Shape;

// From the operation's base (RLC 00H, RRC 08H, RL 10H, RR 18H, SLA 20H,
// SRA 28H, SLIA 30H, SRL 38H). After a register, an index operand makes the
// undocumented register-copy form, which also copies the result into the
// register; after (HL) or an index operand a further token is read and plays
// no part, so the copy form must be written register first.
constexpr Form kRotate[] = {
    {{Reg}, 0x00, Prefix::CB},     {{Reg, Indexed}, 0x00, Prefix::CB},  // DD CB d op
    {{"(HL)"}, 0x06, Prefix::CB},  {{"(HL)", Ignored}, 0x06, Prefix::CB},
    {{Indexed}, 0x06, Prefix::CB}, {{Indexed, Ignored}, 0x06, Prefix::CB},
};

constexpr Family Member(std::string_view mnemonic, uint8_t base) {
    return {mnemonic, Reading::TrailingToken, Characters::Never, {{{kRotate, base}}}};
}

constexpr Family kFamilies[] = {
    Member("RLC", 0x00), Member("RRC", 0x08), Member("RL", 0x10),  Member("RR", 0x18),
    Member("SLA", 0x20), Member("SRA", 0x28), Member("SRL", 0x38),
};
constexpr Family kSLIA[] = {Member("SLIA", 0x30)};

}  // namespace

int AssembleRotate(SourceAssembly& a, std::string_view mnemonic) {
    return FormEncoder::Encode(a, kFamilies, mnemonic);
}

int AssembleSLIA(SourceAssembly& a, std::string_view mnemonic) {
    return FormEncoder::Encode(a, kSLIA, mnemonic);
}

}  // namespace corvalis
