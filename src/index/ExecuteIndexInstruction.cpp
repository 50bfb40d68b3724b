#include "core/Machine.h"
#include "index/IndexExecutors.h"

namespace corvalis {

// Until the IX and IY rows are built every DD and FD instruction stops the
// processor, as an unhandled second byte does.
void ExecuteDDInstruction(Machine& m, int32_t) {
    m.SetBusack(true);
}
void ExecuteFDInstruction(Machine& m, int32_t) {
    m.SetBusack(true);
}

}  // namespace corvalis
