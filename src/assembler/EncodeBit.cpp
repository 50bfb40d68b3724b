#include "assembler/EncodeBit.h"

#include "assembler/SourceAssembly.h"

namespace corvalis {

// Not encoded yet: every form is rejected.
int AssembleBitOp(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

}  // namespace corvalis
