// ZEXDOC through the clock step with no window attached, beside the z80ex core
// on the same program and groups: instructions per second for each. "full" is
// every group but ld8rrx (minutes each); "fast" is the test suite's fast tier.
// The program comes from CORVALIS_ZEXDOC.
//
// z80ex is driven the way an emulator normally drives it: one z80ex_step call
// a step (a prefix is a step of its own) and nothing else of z80ex's between
// steps but reading PC, with RAM a plain array that the callbacks index
// directly. Its loop counts steps, not instructions: the instructions of a
// tier are those the Corvalis run of the same tier counted in this program
// (both cores run the same instructions to the same end), so both instr/s
// figures divide the same count by each core's time, and "Corvalis x" on the
// z80ex run is the Corvalis run's time over z80ex's. Filter in both runs of a
// tier to get z80ex's instr/s; alone it reports steps/s only.
//
// With nothing attached every phase takes its quiet form, so this is the
// figure that shows what the quiet forms' shape is worth. Each of these was
// kept for what the compiler makes of it; undoing one shows here:
// - RunControl::quiet tests the register view beside the watcher count,
//   though the view is one of the watchers: knowing it null, the compiler
//   drops the setters' own view tests from the quiet forms.
// - The quiet fetch (RunControl::fetchPhase<true>, in line in fetchStep)
//   calls nothing on its way, so it needs no stack frame; what is rare
//   leaves it by a jump to its own function (loudFetchStep).
// - In fetchPhase the byte-sized stores (fetched_ and the rest) follow the
//   setters: a byte store may alias anything, and before them it would make
//   the compiler read the view again and keep the setters' tests.
// - Machine::DoRedrawMemoryEditor's work is out of line (Machine::fanOut), so
//   an executor that writes RAM with nothing attached saves no registers for it.
// - ExecuteInstruction is in line, so a quiet execute phase is one indexed
//   call and ends in its executor.
//
// Timings on a shared machine move by a few per cent from run to run: pin
// the program to one processor (taskset -c N) and compare two builds by
// running them in turn, several times each.
#include <benchmark/benchmark.h>
#include <z80ex/z80ex.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "support/ZexdocHarness.h"

namespace corvalis::zexdoc {
namespace {

std::vector<int> groupsOf(bool full) {
    if (!full) return {kFastGroups.begin(), kFastGroups.end()};
    std::vector<int> groups;
    for (int g = 0; g < kGroups; ++g) {
        if (g != kLd8rrx) groups.push_back(g);
    }
    return groups;
}

// The z80ex side: RAM as a plain array, ports that read FFH, the same BDOS.
struct Z80exWorld {
    uint8_t ram[0x10000];
    std::string output;

    static Z80EX_BYTE read(Z80EX_CONTEXT*, Z80EX_WORD a, int, void* w) {
        return static_cast<Z80exWorld*>(w)->ram[a];
    }
    static void write(Z80EX_CONTEXT*, Z80EX_WORD a, Z80EX_BYTE v, void* w) {
        static_cast<Z80exWorld*>(w)->ram[a] = v;
    }
    static Z80EX_BYTE portRead(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
    static void portWrite(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
    static Z80EX_BYTE intRead(Z80EX_CONTEXT*, void*) { return 0xFF; }

    // Runs to JP 0000H; returns the number of z80ex steps. PC is 0000H or the
    // BDOS entry only at the start of an instruction: ZEXDOC never places a
    // prefix at 0000H or 0004H, so the tests need no look at the last step.
    uint64_t run() {
        Z80EX_CONTEXT* cpu =
            z80ex_create(read, this, write, this, portRead, this, portWrite, this, intRead, this);
        z80ex_set_reg(cpu, regPC, kLoadAddress);
        uint64_t steps = 0;
        for (;;) {
            const Z80EX_WORD pc = z80ex_get_reg(cpu, regPC);
            if (pc == 0) break;
            if (pc == kBdos) serveBdos(cpu);
            z80ex_step(cpu);
            ++steps;
        }
        z80ex_destroy(cpu);
        return steps;
    }

    void serveBdos(Z80EX_CONTEXT* cpu) {
        const int de = z80ex_get_reg(cpu, regDE);
        switch (z80ex_get_reg(cpu, regBC) & 0xFF) {
            case 2: output += static_cast<char>(de & 0xFF); break;
            case 9:
                for (int a = de, n = 0; ram[a & 0xFFFF] != '$' && n < 0x10000; ++a, ++n) {
                    output += static_cast<char>(ram[a & 0xFFFF]);
                }
                break;
            default: break;
        }
    }
};

// The instructions of each tier's program, as the Corvalis run counted them
// (0 until it ran): [0] fast, [1] full.
uint64_t tierInstructions[2] = {0, 0};
// The Corvalis run's time for one run of each tier, in seconds.
double corvalisSeconds[2] = {0, 0};

void reportOutput(benchmark::State& state, const std::string& output) {
    if (output.find("ERROR") != std::string::npos) state.SkipWithError("a group reported ERROR");
}

void BM_Corvalis(benchmark::State& state, bool full) {
    std::string why;
    const auto image = LoadProgram(&why);
    if (!image) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto memory = BuildMemory(*image, groupsOf(full));
    auto m = std::make_unique<Machine>();
    uint64_t instructions = 0;
    double seconds = 0;
    std::string output;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(*m, memory);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        RunResult result = RunProgram(*m);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        instructions += result.instructions;
        output = std::move(result.output);
        if (result.stoppedByBusack) state.SkipWithError("the processor stopped (BUSACK)");
    }
    reportOutput(state, output);
    if (state.iterations() > 0) {
        tierInstructions[full] = instructions / state.iterations();
        corvalisSeconds[full] = seconds / static_cast<double>(state.iterations());
    }
    state.counters["instructions"] = static_cast<double>(instructions) / state.iterations();
    state.counters["instr/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}

void BM_z80ex(benchmark::State& state, bool full) {
    std::string why;
    const auto image = LoadProgram(&why);
    if (!image) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto memory = BuildMemory(*image, groupsOf(full));
    auto world = std::make_unique<Z80exWorld>();
    uint64_t steps = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(memory.begin(), memory.begin() + std::min(memory.size(), sizeof world->ram),
                  world->ram);
        world->output.clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        steps += world->run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportOutput(state, world->output);
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    if (const uint64_t instructions = tierInstructions[full]) {
        state.counters["instructions"] = static_cast<double>(instructions);
        state.counters["instr/s"] = benchmark::Counter(
            static_cast<double>(instructions) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate);
        state.counters["Corvalis x"] =
            corvalisSeconds[full] / (seconds / static_cast<double>(state.iterations()));
    }
}

BENCHMARK_CAPTURE(BM_Corvalis, fast, false)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_z80ex, fast, false)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Corvalis, full, true)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_z80ex, full, true)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace corvalis::zexdoc
