#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// Exchanges, the stack, increments, I/O and interrupt modes: EX, PUSH and
// POP, INC and DEC, IN, OUT, IM, one encoder over the family's table. It
// follows the encoder contract of SourceAssembly.h and returns the size.
int AssembleMisc(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
