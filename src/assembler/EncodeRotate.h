#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// The rotates and shifts RL, RLC, RR, RRC, SLA, SRA and SRL, and the
// undocumented SLIA, over one table of forms; the encoder contract of
// SourceAssembly.h.
int AssembleRotate(SourceAssembly& a, std::string_view mnemonic);
int AssembleSLIA(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
