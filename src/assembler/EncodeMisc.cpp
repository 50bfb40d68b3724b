#include "assembler/EncodeMisc.h"

#include "assembler/SourceAssembly.h"

namespace corvalis {

// Not encoded yet: every form is rejected.
int AssembleEX(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssemblePushPop(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleIncDec(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleIN(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleOUT(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

int AssembleIM(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

}  // namespace corvalis
