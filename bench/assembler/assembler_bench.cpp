// Assembles a generated program of 20,000 statements, listing included, with
// pasmo's whole process on the same program beside it (LargeProgram.h).
#include <benchmark/benchmark.h>

#include <chrono>

#include "LargeProgram.h"
#include "assembler/SourceAssembly.h"
#include "core/Machine.h"

namespace corvalis {
namespace {

void BM_AssembleWithListing(benchmark::State& state) {
    const std::string& source = bench::LargeProgram();
    Machine machine;
    const AssemblyContext context;
    const std::size_t lines = bench::LineCount(source);
    // Wall time summed by hand, since pasmo's time is wall time too; the library's own rate below
    // uses CPU time.
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SourceAssembly assembly;
        const AssemblyResult result = assembly.AssembleSource(machine, source, context);
        if (!result.successful) {
            state.SkipWithError("the program did not assemble");
            break;
        }
        benchmark::DoNotOptimize(result.listing.data());
        // Read before result and assembly are destroyed, so their teardown counts in the library's
        // time but not in this sum.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The library multiplies lines by the iteration count and divides by the CPU time: 20,000
    // lines at 10 ms an iteration give 2,000,000.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    // Adds no counter unless pasmo's benchmark has already run and stored its time.
    bench::ReportAgainstPasmo(state, seconds);
}
BENCHMARK(BM_AssembleWithListing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvalis
