// ZEXDOC through the clock step with no window attached, beside the z80ex core
// on the same program and groups: instructions per second for each. "full" is
// every group but ld8rrx (minutes each); "fast" is the test suite's fast tier.
// The program comes from CORVALIS_ZEXDOC.
#include <benchmark/benchmark.h>
#include <z80ex/z80ex.h>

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

// The z80ex side: flat RAM, ports that read FFH, the same BDOS.
struct Z80exWorld {
    std::vector<uint8_t> ram;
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

    // Runs to JP 0000H; returns the number of whole instructions (z80ex steps
    // a prefix by itself, so only steps that end an instruction count).
    uint64_t run() {
        Z80EX_CONTEXT* cpu =
            z80ex_create(read, this, write, this, portRead, this, portWrite, this, intRead, this);
        z80ex_set_reg(cpu, regPC, kLoadAddress);
        uint64_t instructions = 0;
        for (;;) {
            const Z80EX_WORD pc = z80ex_get_reg(cpu, regPC);
            const bool whole = z80ex_last_op_type(cpu) == 0;
            if (whole && pc == 0) break;
            if (whole && pc == kBdos) serveBdos(cpu);
            z80ex_step(cpu);
            if (z80ex_last_op_type(cpu) == 0) ++instructions;
        }
        z80ex_destroy(cpu);
        return instructions;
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
    std::string output;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(*m, memory);
        state.ResumeTiming();
        RunResult result = RunProgram(*m);
        instructions += result.instructions;
        output = std::move(result.output);
        if (result.stoppedByBusack) state.SkipWithError("the processor stopped (BUSACK)");
    }
    reportOutput(state, output);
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
    Z80exWorld world;
    uint64_t instructions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.ram = memory;
        world.output.clear();
        state.ResumeTiming();
        instructions += world.run();
    }
    reportOutput(state, world.output);
    state.counters["instructions"] = static_cast<double>(instructions) / state.iterations();
    state.counters["instr/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_Corvalis, fast, false)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_z80ex, fast, false)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Corvalis, full, true)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_z80ex, full, true)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace corvalis::zexdoc
