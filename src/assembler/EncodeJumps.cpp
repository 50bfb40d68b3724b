#include "assembler/EncodeJumps.h"

#include "assembler/FormEncoder.h"
#include "assembler/InstructionForm.h"

namespace corvalis {

namespace {

using namespace forms;
using enum Shape;

// A condition name first reads the target after it, so a label named like a
// condition cannot be the target of an unconditional CALL, JP or JR.
constexpr Form kCall[] = {
    {{8 * Condition, Word}, 0xC4},
    {{Word}, 0xCD},
};
constexpr Form kJump[] = {
    {{8 * Condition, Word}, 0xC2},
    {{"(HL)"}, 0xE9},
    {{IndexInd}, 0xE9},
    {{Word}, 0xC3},
};
// A number is the displacement byte itself, so a listing of the disassembler
// assembles again; a label is a target, its distance taken from the next
// instruction.
constexpr Form kRelative[] = {
    {{8 * JrCondition, Relative}, 0x20},  // NZ, Z, NC, C only
    {{Relative}, 0x18},
};
constexpr Form kDjnz[] = {{{Relative}, 0x10}};
constexpr Form kReturn[] = {
    {{8 * Condition}, 0xC0},
    {{}, 0xC9},  // anything else is given back: the line end or the next statement
};
constexpr Form kRestart[] = {{{Restart}, 0xC7}};  // 0, 8, ... 38H, listed as two hex digits

constexpr Family kFamilies[] = {
    {"CALL", Reading::Fixed, Characters::Never, {{{kCall}}}},
    {"JP", Reading::Fixed, Characters::Never, {{{kJump}}}},
    {"JR", Reading::Fixed, Characters::Never, {{{kRelative}}}},
    {"DJNZ", Reading::Fixed, Characters::Never, {{{kDjnz}}}},
    {"RET", Reading::OptionalFirst, Characters::Never, {{{kReturn}}}},
    {"RST", Reading::Fixed, Characters::Never, {{{kRestart}}}},
};

}  // namespace

int AssembleJump(SourceAssembly& a, std::string_view mnemonic) {
    return FormEncoder::Encode(a, kFamilies, mnemonic);
}

}  // namespace corvalis
