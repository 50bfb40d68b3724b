/*
 * Fills the fetch tables once at program start by decoding a sample instruction for each index;
 * Lookup then only reads them.
 */
#include "runcontrol/FetchTable.h"

#include "decoder/InstructionBytes.h"
#include "decoder/InstructionShape.h"

namespace corvalis {

// The decoder's tables are constant data, so they stand before this runs.
const FetchTable::Tables FetchTable::kTables = FetchTable::Build();

FetchTable::Tables FetchTable::Build() {
    Tables t;
    // The third byte stays 0 because a displacement does not affect the shape.
    auto entry = [](int b0, int b1, int b3) {
        const auto byte = [](int b) { return static_cast<uint8_t>(b); };
        return FetchEntryOf(DecodeShape(InstructionBytes(0, {byte(b0), byte(b1), 0, byte(b3)})));
    };
    for (int k = 0; k < 256; ++k) {
        const bool prefix = k == 0xCB || k == 0xED || k == 0xDD || k == 0xFD;
        // Length 0 marks a prefix and sends Lookup on to Prefixed.
        t.unprefixed[k] = prefix ? FetchEntry(0, 0, 0, Mnemonic::Unknown) : entry(k, 0, 0);
        t.cb[k] = entry(0xCB, k, 0);
        t.ed[k] = entry(0xED, k, 0);
        t.dd[k] = entry(0xDD, k, 0);
        t.fd[k] = entry(0xFD, k, 0);
        t.ddcb[k] = entry(0xDD, 0xCB, k);
        t.fdcb[k] = entry(0xFD, 0xCB, k);
    }
    return t;
}

}  // namespace corvalis
