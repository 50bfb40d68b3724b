#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// Jumps, calls, returns and restarts: JP, JR, CALL, RET, RST, DJNZ. Each
// follows the encoder contract of SourceAssembly.h and returns the size.
int AssembleJP(SourceAssembly& a, std::string_view mnemonic);
int AssembleJR(SourceAssembly& a, std::string_view mnemonic);
int AssembleCALL(SourceAssembly& a, std::string_view mnemonic);
int AssembleRET(SourceAssembly& a, std::string_view mnemonic);
int AssembleRST(SourceAssembly& a, std::string_view mnemonic);
int AssembleDJNZ(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
