// The disassembly listing of the whole address space, and the decoder's two
// per-instruction paths: the text of the Registers window and the shape the
// clock step reads when no window shows the text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/BreakPointList.h"
#include "core/RAMStore.h"
#include "decoder/Decoder.h"
#include "decoder/DisassemblyListing.h"
#include "decoder/InstructionShape.h"

namespace {

using namespace corvalis;

// Random bytes: every prefix group, about 30,000 instructions.
RAMStore RandomRam() {
    RAMStore ram;
    uint32_t seed = 2024;
    for (int32_t a = 0; a < RAMStore::kSize; ++a) {
        seed = seed * 1103515245 + 12345;
        ram.poke(a, static_cast<int>(seed >> 16));
    }
    return ram;
}

void ListFullRange(benchmark::State& state, const RAMStore& ram, const BreakPointList& bps) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto listing = BuildDisassemblyListing(ram, bps, 0x0000, 0xFFFF);
        bytes = listing->size();
        benchmark::DoNotOptimize(listing);
    }
    state.counters["listing_bytes"] = static_cast<double>(bytes);
}

void BM_ListingRandomRam(benchmark::State& state) {
    const RAMStore ram = RandomRam();
    ListFullRange(state, ram, BreakPointList{});
}
BENCHMARK(BM_ListingRandomRam)->Unit(benchmark::kMillisecond);

// Zeroed RAM: 65,536 NOP lines, the most lines a listing can have.
void BM_ListingZeroRam(benchmark::State& state) {
    const RAMStore ram;
    ListFullRange(state, ram, BreakPointList{});
}
BENCHMARK(BM_ListingZeroRam)->Unit(benchmark::kMillisecond);

// Every one of the 513 breakpoint entries in use: CheckBreakPoint scans them
// all for every unmarked line.
void BM_ListingZeroRamFullBreakpointList(benchmark::State& state) {
    const RAMStore ram;
    BreakPointList bps;
    for (int k = 0; k < BreakPointList::kEntries; ++k) bps.ToggleBreakPoint(k * 127 % 0x10000);
    ListFullRange(state, ram, bps);
}
BENCHMARK(BM_ListingZeroRamFullBreakpointList)->Unit(benchmark::kMillisecond);

void BM_ListingRandomRamFullBreakpointList(benchmark::State& state) {
    const RAMStore ram = RandomRam();
    BreakPointList bps;
    for (int k = 0; k < BreakPointList::kEntries; ++k) bps.ToggleBreakPoint(k * 127 % 0x10000);
    ListFullRange(state, ram, bps);
}
BENCHMARK(BM_ListingRandomRamFullBreakpointList)->Unit(benchmark::kMillisecond);

void BM_DisassembleInstructionShort(benchmark::State& state) {
    const RAMStore ram = RandomRam();
    std::string text;
    int32_t address = 0;
    for (auto _ : state) {
        address = (address + DisassembleInstruction(ram, address, TextStyle::Short, text)) & 0xFFFF;
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_DisassembleInstructionShort);

void BM_DecodeShape(benchmark::State& state) {
    const RAMStore ram = RandomRam();
    int32_t address = 0;
    for (auto _ : state) {
        const InstructionShape shape = DecodeShape(ram, address);
        benchmark::DoNotOptimize(shape);
        address = (address + shape.length) & 0xFFFF;
    }
}
BENCHMARK(BM_DecodeShape);

}  // namespace
