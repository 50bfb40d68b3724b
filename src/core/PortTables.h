#pragma once

#include <array>

namespace corvalis {

// The processor's I/O port state. All 0 at creation; power-on and Reset leave
// it alone. Written only through the port routines of Machine.
struct PortTables {
    // Entry p: the byte port p returns while no device holds it, which is also
    // the last byte a device returned for it. Entries 0..255 in use.
    std::array<int, 257> INPortTable{};
    // Entry p: the last byte written to port p.
    std::array<int, 257> OUTPortTable{};
    int INPortNumber = 0;   // port of the last IN cycle or IN port choice
    int INPortData = 0;     // byte of the last IN cycle, or the value last entered
    int OUTPortNumber = 0;  // port chosen for the next OUT cycle
    int OUTPortData = 0;    // byte of the last OUT cycle, or the stored byte of the port chosen
};

}  // namespace corvalis
