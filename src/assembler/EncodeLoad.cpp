#include "assembler/EncodeLoad.h"

#include "assembler/SourceAssembly.h"

namespace corvalis {

// Not encoded yet: every form is rejected.
int AssembleLD(SourceAssembly& a, std::string_view mnemonic) {
    return a.OperandError(mnemonic);
}

}  // namespace corvalis
