#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// The 34 instructions without operands (NOP, LDIR, ...): their bytes from a
// table; reads no token. AssembleStatement lists the mnemonic alone.
int AssembleNoOperand(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
