// The Memory window's page rebuild, which a running program asks for after
// every RAM write the page shows: at the fastest speed one clock phase a
// millisecond, so a rebuild must cost far less than that.
#include <benchmark/benchmark.h>

#include "core/Machine.h"
#include "memory/MemoryPage.h"

namespace {

using corvalis::Machine;
using corvalis::MemoryPage;

void Rebuild(benchmark::State& state) {
    Machine m;
    for (int32_t a = 0; a < 0x10000; ++a) m.ram.poke(a, a * 7);
    // Breakpoints far from the page: every byte shown scans the whole list.
    for (int k = 0; k < state.range(1); ++k) m.frame.breakPoints.ToggleBreakPoint(0x8000 + k);
    MemoryPage page(m);
    page.setPageLines(static_cast<int>(state.range(0)));
    page.setCharColumn(true);
    for (auto _ : state) {
        page.rebuild();
        benchmark::DoNotOptimize(page.text().data());
    }
}
// Page lines (a small window, a maximized one) by breakpoints (none, a full list).
BENCHMARK(Rebuild)->ArgsProduct({{10, 60}, {0, 513}})->Unit(benchmark::kMicrosecond);

}  // namespace
