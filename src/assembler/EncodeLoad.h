#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// LD in all its forms; the encoder contract of SourceAssembly.h.
int AssembleLD(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
