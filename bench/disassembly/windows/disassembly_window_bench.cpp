// The Memory Disassemble window's listing: one rebuild over ranges of RAM
// (builder and text control together), and a burst of rebuild requests as a
// key held down in the Memory window sends them, which the window serves
// with one rebuild when the listing is next read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "core/Machine.h"
#include "disassembly/DisassemblerState.h"
#include "disassembly/windows/frmDisassemble.h"
#include "frame/MainForm.h"

namespace {

struct Setup {
    Setup() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "disassembly_window_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        // A RAM of mixed instructions, prefixed ones included.
        const int pattern[] = {0x3E, 0x05, 0xDD, 0x7E, 0x05, 0x20, 0xFB, 0xCB, 0x47, 0xED, 0xB0};
        for (int a = 0; a < 0x10000; ++a) machine.ram.poke(a, pattern[a % std::size(pattern)]);
        frame = std::make_unique<corvalis::MainForm>(machine);
        window = corvalis::frmDisassemble::Show(*frame, state);
    }
    std::unique_ptr<QApplication> app;
    corvalis::Machine machine;
    corvalis::DisassemblerState state;
    std::unique_ptr<corvalis::MainForm> frame;
    corvalis::frmDisassemble* window = nullptr;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_Rebuild(benchmark::State& state) {
    Setup& s = setup();
    const int stop = static_cast<int>(state.range(0)) - 1;
    for (auto _ : state) {
        s.window->Disassemble(0, stop);
        benchmark::DoNotOptimize(s.window->listing().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Rebuild)->Arg(256)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

// Sixteen typed characters' worth of requests, then one read of the listing.
void BM_RedoBurst(benchmark::State& state) {
    Setup& s = setup();
    s.window->StartAddress(0);
    s.window->StopAddress(static_cast<int>(state.range(0)) - 1);
    for (auto _ : state) {
        for (int k = 0; k < 16; ++k) s.window->RedoDisassemble();
        benchmark::DoNotOptimize(s.window->listing().size());
    }
}
BENCHMARK(BM_RedoBurst)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
