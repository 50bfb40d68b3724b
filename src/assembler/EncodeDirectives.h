#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// ORG, EQU, DB, DW, DS and BRK; the encoder contract of SourceAssembly.h.
int AssembleDirective(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
