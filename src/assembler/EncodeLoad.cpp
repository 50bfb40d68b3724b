#include "assembler/EncodeLoad.h"

#include "assembler/FormEncoder.h"
#include "assembler/InstructionForm.h"

namespace corvalis {

namespace {

using namespace forms;
using enum Shape;

// Every LD of the Zilog manual, and the undocumented ones on the halves of IX
// and IY: the H and L forms behind a DD or FD prefix, so H and L themselves
// cannot stand beside a half (the prefix would make them halves too).
constexpr Form kLoad[] = {
    {{8 * Reg, RegM}, 0x40},  // LD r,r' and LD r,(HL); not LD (HL),(HL), which is HALT
    {{8 * Reg, Byte}, 0x06},
    {{8 * Reg, Indexed}, 0x46},
    {{8 * RegLow, Half}, 0x40},
    {{"A", "(BC)"}, 0x0A},
    {{"A", "(DE)"}, 0x1A},
    {{"A", "I"}, 0x57, Prefix::ED},
    {{"A", "R"}, 0x5F, Prefix::ED},
    {{"A", Address}, 0x3A},
    {{"(HL)", Reg}, 0x70},
    {{"(HL)", Byte}, 0x36},
    {{Indexed, Reg}, 0x70},
    {{Indexed, Byte}, 0x36},
    {{"(BC)", "A"}, 0x02},
    {{"(DE)", "A"}, 0x12},
    {{Address, "A"}, 0x32},
    {{Address, "HL"}, 0x22},
    {{Address, 16 * PairNoHL}, 0x43, Prefix::ED},
    {{Address, IndexReg}, 0x22},
    {{"HL", Word}, 0x21},
    {{"HL", Address}, 0x2A},
    {{16 * PairNoHL, Word}, 0x01},
    {{16 * PairNoHL, Address}, 0x4B, Prefix::ED},
    {{"SP", "HL"}, 0xF9},
    {{"SP", IndexReg}, 0xF9},
    {{IndexReg, Word}, 0x21},
    {{IndexReg, Address}, 0x2A},
    {{"I", "A"}, 0x47, Prefix::ED},
    {{"R", "A"}, 0x4F, Prefix::ED},
    {{8 * Half, RegLow}, 0x40},
    {{8 * Half, Half}, 0x40},  // only within one index register
    {{8 * Half, Byte}, 0x06},
};

constexpr Family kFamilies[] = {
    {"LD", Reading::Fixed, Characters::AfterRegister, {{{kLoad}}}},
};

}  // namespace

int AssembleLD(SourceAssembly& a, std::string_view mnemonic) {
    return FormEncoder::Encode(a, kFamilies, mnemonic);
}

}  // namespace corvalis
