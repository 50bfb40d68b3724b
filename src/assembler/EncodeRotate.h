#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// RL, RLC, RR, RRC (AssembleRotate), SLA, SRA, SRL (AssembleShift) and SLIA;
// the encoder contract of SourceAssembly.h.
int AssembleRotate(SourceAssembly& a, std::string_view mnemonic);
int AssembleShift(SourceAssembly& a, std::string_view mnemonic);
int AssembleSLIA(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
