#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/Executors.h"
#include "core/RAMStore.h"
#include "decoder/InstructionShape.h"
#include "runcontrol/FetchTable.h"

// The fetch table stands in for the decoder's shape in the fetch phase, so it
// must give the entry of the shape for every instruction, whatever its other
// bytes hold.
namespace corvalis {
namespace {

uint32_t Bytes(int b0, int b1, int b2, int b3) {
    return static_cast<uint32_t>(b0 | b1 << 8 | b2 << 16 | b3 << 24);
}

FetchEntry FromShape(RAMStore& ram, uint32_t bytes) {
    for (int k = 0; k < 4; ++k) ram.poke(k, static_cast<int>(bytes >> (8 * k)));
    return FetchEntryOf(DecodeShape(ram, 0));
}

TEST(FetchTable, EveryFirstAndSecondByteGivesTheShapesEntry) {
    auto ram = std::make_unique<RAMStore>();
    const int others[][2] = {{0x00, 0x00}, {0xCB, 0xCB}, {0xFF, 0x46}, {0x05, 0xFE}};
    for (int b0 = 0; b0 < 256; ++b0) {
        for (int b1 = 0; b1 < 256; ++b1) {
            for (const auto& o : others) {
                const uint32_t bytes = Bytes(b0, b1, o[0], o[1]);
                ASSERT_EQ(FetchTable::Lookup(bytes), FromShape(*ram, bytes))
                    << std::hex << b0 << " " << b1 << " " << o[0] << " " << o[1];
            }
        }
    }
}

// DD CB d op and FD CB d op are told apart by their fourth byte.
TEST(FetchTable, EveryIndexBitOperationGivesTheShapesEntry) {
    auto ram = std::make_unique<RAMStore>();
    for (int prefix : {0xDD, 0xFD}) {
        for (int d : {0x00, 0x7F, 0x80, 0xCB}) {
            for (int op = 0; op < 256; ++op) {
                const uint32_t bytes = Bytes(prefix, 0xCB, d, op);
                ASSERT_EQ(FetchTable::Lookup(bytes), FromShape(*ram, bytes))
                    << std::hex << prefix << " CB " << d << " " << op;
            }
        }
    }
}

// The unprefixed executors store PC past themselves from their own length;
// it must be the length the fetch moved PC by.
TEST(FetchTable, EveryUnprefixedExecutorsLengthIsTheFetchsLength) {
    for (int op = 0; op < 256; ++op) {
        const int length = FetchTable::Lookup(Bytes(op, 0, 0, 0)).length();
        const bool prefix = op == 0xCB || op == 0xED || op == 0xDD || op == 0xFD;
        EXPECT_EQ(UnprefixedLength(op), prefix ? 0 : length) << std::hex << op;
    }
}

}  // namespace
}  // namespace corvalis
