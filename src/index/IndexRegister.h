#pragma once

#include <cstdint>

#include "core/Machine.h"
#include "index/IndexExecutors.h"

// The one thing in which the DD and FD executors differ: the index register
// they work on (and the CB executors of their own prefix). Every IY executor
// is its IX twin with IY in place of IX; neither touches the other register.
namespace corvalis {

enum class IndexReg { IX, IY };

template <IndexReg X>
int IndexValue(const RegisterFile& r) {
    if constexpr (X == IndexReg::IX) {
        return r.IX();
    } else {
        return r.IY();
    }
}

template <IndexReg X>
void SetIndex(RegisterFile& r, int32_t value) {
    if constexpr (X == IndexReg::IX) {
        r.SetRegIX(value);
    } else {
        r.SetRegIY(value);
    }
}

// The indexed address IX + d (IY + d) as a plain sum, -128..65662, with d the
// displacement byte at address + 2; RAM wraps it when it is read or written.
template <IndexReg X>
int32_t IndexedAddress(const Machine& m, int32_t address) {
    return IndexValue<X>(m.regs) + SignedByte(m.ram.RAM(address + 2));
}

}  // namespace corvalis
