#pragma once

#include <string_view>

namespace corvalis {

class SourceAssembly;

// Jumps, calls, returns and restarts: JP, JR, CALL, RET, RST, DJNZ, one
// encoder over the family's table. It follows the encoder contract of
// SourceAssembly.h and returns the size.
int AssembleJump(SourceAssembly& a, std::string_view mnemonic);

}  // namespace corvalis
