#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// Exchanges, the stack, increments, I/O and interrupt modes: EX, PUSH and
// POP, INC and DEC, IN, OUT, IM. Each follows the encoder contract of
// SourceAssembly.h and returns the size.
int AssembleEX(SourceAssembly& a, std::string_view mnemonic);
int AssemblePushPop(SourceAssembly& a, std::string_view mnemonic);
int AssembleIncDec(SourceAssembly& a, std::string_view mnemonic);
int AssembleIN(SourceAssembly& a, std::string_view mnemonic);
int AssembleOUT(SourceAssembly& a, std::string_view mnemonic);
int AssembleIM(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
