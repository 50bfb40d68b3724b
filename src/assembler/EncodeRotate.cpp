#include "assembler/EncodeRotate.h"

#include "assembler/SourceAssembly.h"

namespace corvalis {

// Not encoded yet: every form is rejected.
int AssembleRotate(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleShift(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleSLIA(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

}  // namespace corvalis
