// The executors alone, without the fetch phase's decoding: a mix of loads,
// arithmetic, stack, CB, ED, DD, FD and DD CB instructions, each run as the
// execute phase runs it, with PC already moved past it and no view attached.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Executors.h"
#include "core/Machine.h"

namespace {

struct Instruction {
    std::vector<int> bytes;
};

const std::vector<Instruction> kMix = {
    {{0x7E}},                    // LD A,(HL)
    {{0x80}},                    // ADD A,B
    {{0x23}},                    // INC HL
    {{0x0D}},                    // DEC C
    {{0x77}},                    // LD (HL),A
    {{0xC5}},                    // PUSH BC
    {{0xC1}},                    // POP BC
    {{0xFE, 0x10}},              // CP 10H
    {{0x28, 0x00}},              // JR Z,0
    {{0x3A, 0x00, 0x90}},        // LD A,(9000H)
    {{0x09}},                    // ADD HL,BC
    {{0xCB, 0x11}},              // RL C
    {{0xCB, 0x46}},              // BIT 0,(HL)
    {{0xED, 0x52}},              // SBC HL,DE
    {{0xED, 0xA0}},              // LDI
    {{0x27}},                    // DAA
    {{0xDD, 0x7E, 0x05}},        // LD A,(IX+5)
    {{0xFD, 0x86, 0xFE}},        // ADD A,(IY-2)
    {{0xDD, 0x34, 0x02}},        // INC (IX+2)
    {{0xDD, 0xE5}},              // PUSH IX
    {{0xFD, 0xE1}},              // POP IY
    {{0xDD, 0xCB, 0x03, 0x16}},  // RL (IX+3)
    {{0xFD, 0xCB, 0x01, 0xC6}},  // SET 0,(IY+1)
};

void BM_ExecuteMix(benchmark::State& state) {
    corvalis::Machine m;
    std::vector<std::pair<int, int>> program;  // address, length
    int a = 0x1000;
    for (const auto& in : kMix) {
        program.emplace_back(a, static_cast<int>(in.bytes.size()));
        for (int b : in.bytes) m.ram.poke(a++, b);
    }
    m.regs.SetRegSP(0xF000);
    m.regs.SetRegHL(0x8000);
    m.regs.SetRegBC(0x0100);
    m.regs.SetRegIX(0x8800);
    m.regs.SetRegIY(0x8900);
    for (auto _ : state) {
        for (const auto& [address, length] : program) {
            m.regs.SetRegPC(address + length);
            corvalis::ExecuteInstruction(m, address);
        }
        m.regs.SetRegHL(0x8000);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(program.size()));
}
BENCHMARK(BM_ExecuteMix);

}  // namespace
