#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// The rotates and shifts RL, RLC, RR, RRC, SLA, SRA, SRL and SLIA, one
// encoder over the family's table; the encoder contract of SourceAssembly.h.
int AssembleRotate(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
