#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// ADD, ADC, SUB, SBC (AssembleArithmetic) and AND, OR, XOR, CP
// (AssembleLogic); the encoder contract of SourceAssembly.h.
int AssembleArithmetic(SourceAssembly& a, std::string_view mnemonic);
int AssembleLogic(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
