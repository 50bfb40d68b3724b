#include "assembler/EncodeJumps.h"

#include "assembler/SourceAssembly.h"

namespace corvalis {

// Not encoded yet: every form is rejected.
int AssembleJP(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleJR(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleCALL(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleRET(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleRST(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleDJNZ(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

}  // namespace corvalis
