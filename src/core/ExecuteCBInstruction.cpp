#include "core/Alu.h"
#include "core/Executors.h"
#include "core/Machine.h"
#include "core/RegisterCodes.h"

// CB-prefixed instructions: the operation byte at address + 1 holds the group
// in bits 7-6 (rotate or shift, BIT, RES, SET), the kind or bit number in bits
// 5-3 and the operand in bits 2-0 (B C D E H L (HL) A). All 256 execute.
namespace corvalis {

namespace {

[[gnu::always_inline]] inline void Execute(Machine& m, int op) {
    RegisterFile& r = m.regs;
    const int field = op >> 3 & 7, code = op & 7, group = op >> 6;

    if (code != 6) {
        const int v = Reg8(r, code);
        switch (group) {
            case 0: {
                const alu::Shifted s = alu::Rotate(field, v, r.F() & flag::C);
                SetReg8(r, code, s.value);
                alu::ShiftFlags(r, Reg8(r, code), s.carry);
                break;
            }
            case 1: alu::BitFlags(r, v, field); break;
            case 2: SetReg8(r, code, alu::ResetBit(v, field)); break;
            default: SetReg8(r, code, alu::SetBit(v, field)); break;
        }
        return;
    }

    int32_t operand = r.HL();
    const int v = m.ram.RAM(operand);
    if (group == 1) {  // BIT only reads memory: no write, no refresh
        alu::BitFlags(r, v, field);
        return;
    }
    alu::Shifted s{0, false};
    switch (group) {
        case 0: s = alu::Rotate(field, v, r.F() & flag::C); break;
        case 2: s.value = alu::ResetBit(v, field); break;
        default: s.value = alu::SetBit(v, field); break;
    }
    m.ram.SetRAM(operand, s.value);
    m.DoRedrawMemoryEditor(operand);
    if (group == 0) alu::ShiftFlags(r, m.ram.RAM(operand), s.carry);
}

struct Operations {
    template <int Op>
    static void Run(Machine& m, int32_t) {
        Execute(m, Op);
    }
};
constexpr auto kExecutors = ExecutorTable<Operations>();

}  // namespace

void ExecuteCBInstruction(Machine& m, int32_t address) {
    kExecutors[m.ram.RAM(address + 1)](m, address);
}

}  // namespace corvalis
