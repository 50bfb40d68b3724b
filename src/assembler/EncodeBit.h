#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// BIT, SET and RES; the encoder contract of SourceAssembly.h.
int AssembleBitOp(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
