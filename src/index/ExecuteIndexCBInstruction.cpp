#include "core/Alu.h"
#include "core/Executors.h"
#include "core/Machine.h"
#include "core/RegisterCodes.h"
#include "index/IndexExecutors.h"
#include "index/IndexRegister.h"

// DD CB d op and FD CB d op: the CB operation op on the byte at (IX+d) or
// (IY+d). The operation byte has the group in bits 7-6 (rotate or shift, BIT,
// RES, SET), the kind or bit number in bits 5-3, and in bits 2-0 the register
// that a register-copy form also loads with the result (B C D E H L - A; 6 is
// the plain form). BIT with a register field other than 6 is not executed: it
// turns the bus acknowledge on.
namespace corvalis {
namespace {

// Writes a rotate, RES or SET result back, refreshes with the address written,
// and for a register-copy form loads the byte, read back, into the register.
[[gnu::always_inline]] inline void WriteBack(Machine& m, int32_t operand, int value,
                                             int registerField) {
    m.ram.SetRAM(operand, value);
    m.DoRedrawMemoryEditor(operand);
    if (registerField != 6) SetReg8(m.regs, registerField, m.ram.RAM(operand));
}

// SET b,(IX+d) and its register-copy forms, op C0H-FFH.
template <IndexReg X>
[[gnu::always_inline]] inline void ExecuteSet(Machine& m, int32_t address, int op) {
    const int32_t operand = IndexedAddress<X>(m, address);
    WriteBack(m, operand, alu::SetBit(m.ram.RAM(operand), op >> 3 & 7), op & 7);
}

template <IndexReg X>
[[gnu::always_inline]] inline void Execute(Machine& m, int32_t address, int op) {
    RegisterFile& r = m.regs;
    const int field = op >> 3 & 7, registerField = op & 7;
    switch (op >> 6) {
        case 0: {  // rotates and shifts
            int32_t operand = IndexedAddress<X>(m, address);
            const int v = m.ram.RAM(operand);
            const alu::Shifted s = alu::Rotate(field, v, r.F() & flag::C);
            m.ram.SetRAM(operand, s.value);
            m.DoRedrawMemoryEditor(operand);
            const int written = m.ram.RAM(operand);
            alu::ShiftFlags(r, written, s.carry);
            if (registerField != 6) SetReg8(r, registerField, written);
            return;
        }
        case 1:
            if (registerField != 6) {
                m.SetBusack(true);
                return;
            }
            alu::BitFlags(r, m.ram.RAM(IndexedAddress<X>(m, address)), field);
            return;
        case 2: {
            const int32_t operand = IndexedAddress<X>(m, address);
            WriteBack(m, operand, alu::ResetBit(m.ram.RAM(operand), field), registerField);
            return;
        }
        default: ExecuteSet<X>(m, address, op); return;
    }
}

template <IndexReg X>
struct Operations {
    template <int Op>
    static void Run(Machine& m, int32_t address) {
        Execute<X>(m, address, Op);
    }
};
template <IndexReg X>
constexpr auto kExecutors = ExecutorTable<Operations<X>>();

}  // namespace

void ExecuteDDCBInstruction(Machine& m, int32_t address) {
    kExecutors<IndexReg::IX>[m.ram.RAM(address + 3)](m, address);
}
void ExecuteFDCBInstruction(Machine& m, int32_t address) {
    kExecutors<IndexReg::IY>[m.ram.RAM(address + 3)](m, address);
}
void ExecuteDDCBSetInstruction(Machine& m, int32_t address) {
    ExecuteSet<IndexReg::IX>(m, address, m.ram.RAM(address + 3));
}
void ExecuteFDCBSetInstruction(Machine& m, int32_t address) {
    ExecuteSet<IndexReg::IY>(m, address, m.ram.RAM(address + 3));
}

}  // namespace corvalis
