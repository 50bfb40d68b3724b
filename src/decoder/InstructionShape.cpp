#include "decoder/InstructionShape.h"

#include "decoder/DecoderTables.h"
#include "decoder/InstructionBytes.h"

namespace corvalis {

namespace {

using decoder_tables::Form;
using decoder_tables::FormTable;

// Operands are numbers and displacements, which hold neither parentheses nor
// commas, so the fixed pieces of a form decide both tests.
constexpr InstructionShape ShapeOf(const Form& f) {
    std::array<char, 32> joined{};
    std::size_t n = 0;
    for (auto piece : {f.head.view(), f.middle.view(), f.tail.view()}) {
        for (char c : piece) joined[n++] = c;
    }
    bool paren = false, parenComma = false;
    for (std::size_t k = 0; k < n; ++k) {
        paren |= joined[k] == '(';
        parenComma |= joined[k] == ')' && k + 1 < n && joined[k + 1] == ',';
    }
    return {f.length, MnemonicOfText(f.head.view()), parenComma, paren};
}

constexpr std::array<InstructionShape, 256> Shapes(const FormTable& forms) {
    std::array<InstructionShape, 256> shapes{};
    for (int k = 0; k < 256; ++k) shapes[k] = ShapeOf(forms[k]);
    return shapes;
}

// IX and IY forms share their shapes, so the FD tables are not needed here.
constexpr auto kUnprefixedShapes = Shapes(decoder_tables::kUnprefixed);
constexpr auto kEDShapes = Shapes(decoder_tables::kED);
constexpr auto kCBShapes = Shapes(decoder_tables::kCB);
constexpr auto kIndexShapes = Shapes(decoder_tables::kDD);
constexpr auto kIndexBitShapes = Shapes(decoder_tables::kDDCB);

// The shape is decided by the first byte, by the second after a prefix, and
// by the fourth after DD CB or FD CB (the third is the displacement).
template <class Source>
InstructionShape ShapeAt(const Source& src) {
    switch (const int first = src.at(0)) {
        case 0xCB: return kCBShapes[src.at(1)];
        case 0xED: return kEDShapes[src.at(1)];
        case 0xDD:
        case 0xFD: {
            const int second = src.at(1);
            return second == 0xCB ? kIndexBitShapes[src.at(3)] : kIndexShapes[second];
        }
        default: return kUnprefixedShapes[first];
    }
}

}  // namespace

InstructionShape DecodeShape(const RAMStore& ram, int32_t address) {
    return ShapeAt(RamBytes(ram, address));
}

InstructionShape DecodeShape(const InstructionBytes& bytes) {
    return ShapeAt(bytes);
}

}  // namespace corvalis
