// Assembles a generated program of 20,000 statements, listing included.
// Set CORVALIS_ASM_BENCH_SOURCE to a path to have the program written there
// too, to time another assembler on the same text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "assembler/SourceAssembly.h"
#include "core/Machine.h"

namespace corvalis {
namespace {

constexpr int kStatements = 20000;

// One block of every statement family: labels, a forward reference to the
// block's data and the next block, a DB string, EQU, DS. Blocks repeat with
// their own labels until the program holds kStatements statements.
std::string block(int i, int next) {
    const std::string n = std::to_string(i);
    const std::string m = std::to_string(next);
    return "B" + n + ":   LD A,(IX+5)\r\n" +
           "        LD (IY-3),A\r\n"
           "        LD HL,T" +
           n + "      ; forward to the data\r\n" +
           "        LD B,10\r\n"
           "        ADD A,B\r\n"
           "        ADC A,(HL)\r\n"
           "        SUB 5\r\n"
           "        SBC HL,DE\r\n"
           "        AND 0FH\r\n"
           "        OR B\r\n"
           "        XOR A\r\n"
           "        CP (IX+2)\r\n"
           "        INC HL\r\n"
           "        DEC (HL)\r\n"
           "        PUSH BC\r\n"
           "        POP DE\r\n"
           "        EX DE,HL\r\n"
           "        EX AF,AF'\r\n"
           "        BIT 3,A\r\n"
           "        SET 7,(HL)\r\n"
           "        RES 0,(IY+1)\r\n"
           "        RLC B\r\n"
           "        RR (HL)\r\n"
           "        SLA C\r\n"
           "        SRL (IX+4)\r\n"
           "        IN A,(10H)\r\n"
           "        OUT (C),E\r\n"
           "        IM 2\r\n"
           "        JR NZ,C" +
           n + "\r\n" + "        DJNZ B" + n + "\r\n" + "C" + n + ":   JP Z,B" + m + "\r\n" +
           "        CALL S" + n + "\r\n" +
           "        RET NZ\r\n"
           "        RST 38H\r\n"
           "        LDIR\r\n"
           "        NOP\r\n"
           "K" +
           n + "      EQU " + std::to_string(i % 200) + "+1\r\n" + "T" + n + ":   DB \"TEXT\",0,K" +
           n + "\r\n" + "        DW B" + n + ",C" + n + "+1\r\n" +
           "        DS 2\r\n"
           "S" +
           n + ":   RET\r\n";
}

constexpr int kBlockStatements = 41;

const std::string& program() {
    static const std::string text = [] {
        const int blocks = (kStatements + kBlockStatements - 1) / kBlockStatements;
        std::string s = "        ORG 100H\r\n";
        for (int i = 0; i < blocks; ++i) s += block(i, (i + 1) % blocks);
        if (const char* path = std::getenv("CORVALIS_ASM_BENCH_SOURCE")) {
            std::ofstream(path, std::ios::binary) << s;
        }
        return s;
    }();
    return text;
}

void BM_AssembleWithListing(benchmark::State& state) {
    const std::string& source = program();
    Machine machine;
    const AssemblyContext context;
    std::size_t lines = 0;
    for (char c : source) lines += c == '\n';
    for (auto _ : state) {
        SourceAssembly assembly;
        const AssemblyResult result = assembly.AssembleSource(machine, source, context);
        if (!result.successful) {
            state.SkipWithError("the program did not assemble");
            break;
        }
        benchmark::DoNotOptimize(result.listing.data());
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AssembleWithListing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvalis
