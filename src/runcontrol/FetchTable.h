#pragma once

#include <array>
#include <cstdint>

#include "runcontrol/FetchClass.h"

namespace corvalis {

// The fetch entry of every instruction by its bytes, worked out once from the
// decoder's shapes, so the fetch phase takes it with one or two table reads.
// An instruction's shape depends only on its first byte, on the second after
// a CB, ED, DD or FD prefix, and on the fourth after DD CB or FD CB (the third
// is the displacement); the tables are indexed the same way.
class FetchTable {
public:
    // The entry of the instruction whose first four bytes, in memory order,
    // are bytes (the first in the low byte): FetchEntryOf(DecodeShape) of them.
    static FetchEntry Lookup(uint32_t bytes) {
        const FetchEntry e = kTables.unprefixed[bytes & 0xFF];
        if (e.length() != 0) [[likely]]
            return e;
        return Prefixed(bytes);
    }

private:
    using Table = std::array<FetchEntry, 256>;
    struct Tables {
        Table unprefixed, cb, ed, dd, fd, ddcb, fdcb;
    };
    // CB, ED, DD and FD: their unprefixed entries have length 0.
    static FetchEntry Prefixed(uint32_t bytes) {
        const int second = bytes >> 8 & 0xFF;
        switch (bytes & 0xFF) {
            case 0xCB: return kTables.cb[second];
            case 0xED: return kTables.ed[second];
            case 0xDD: return second == 0xCB ? kTables.ddcb[bytes >> 24] : kTables.dd[second];
            default: return second == 0xCB ? kTables.fdcb[bytes >> 24] : kTables.fd[second];
        }
    }
    static Tables Build();
    static const Tables kTables;
};

}  // namespace corvalis
