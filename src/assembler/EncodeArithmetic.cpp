#include "assembler/EncodeArithmetic.h"

#include "assembler/SourceAssembly.h"

namespace corvalis {

// Not encoded yet: every form is rejected.
int AssembleArithmetic(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleLogic(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

}  // namespace corvalis
