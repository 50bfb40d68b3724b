#include "core/Alu.h"
#include "core/Executors.h"
#include "core/Machine.h"
#include "core/RegisterCodes.h"
#include "index/IndexExecutors.h"
#include "index/IndexRegister.h"

// DD- and FD-prefixed instructions: the unprefixed instruction of the second
// byte with IX (IY) in place of HL, IXU/IXL (IYU/IYL) in place of H and L, and
// (IX+d) in place of (HL) with d at address + 2. Only the forms that involve H,
// L or (HL) are executed (86 second bytes, DD CB among them); every other
// second byte turns the bus acknowledge on. An instruction that names (IX+d)
// keeps the real H and L as its register operand (LD H,(IX+d), LD (IX+d),L).
namespace corvalis {
namespace {

// Register fields 4 and 5 name the index register's halves.
template <IndexReg X>
[[gnu::always_inline]] inline int Half(const RegisterFile& r, int code) {
    return code == 4 ? IndexValue<X>(r) >> 8 : IndexValue<X>(r) & 0xFF;
}

// A write to a half rebuilds the whole register, the other half unchanged.
template <IndexReg X>
[[gnu::always_inline]] inline void SetHalf(RegisterFile& r, int code, int value) {
    const int x = IndexValue<X>(r);
    SetIndex<X>(r, code == 4 ? (value & 0xFF) << 8 | (x & 0xFF) : (x & 0xFF00) | (value & 0xFF));
}

// A register operand of the 40H-BFH groups: IXU, IXL, or a main register.
template <IndexReg X>
[[gnu::always_inline]] inline int Operand(const RegisterFile& r, int code) {
    return code == 4 || code == 5 ? Half<X>(r, code) : Reg8(r, code);
}

template <IndexReg X>
[[gnu::always_inline]] inline void WriteIndexed(Machine& m, int32_t address, int value) {
    int32_t operand = IndexedAddress<X>(m, address);
    m.ram.SetRAM(operand, value);
    m.DoRedrawMemoryEditor(operand);
}

// 40H-7FH: the loads between registers, halves and (IX+d).
template <IndexReg X>
[[gnu::always_inline]] inline bool Load8(Machine& m, int32_t address, int s) {
    RegisterFile& r = m.regs;
    const int to = s >> 3 & 7, from = s & 7;
    const bool toIndex = to >= 4 && to <= 6, fromIndex = from >= 4 && from <= 6;
    if (s == 0x76 || !(toIndex || fromIndex)) return false;
    if (to == 6) {
        WriteIndexed<X>(m, address, Reg8(r, from));
    } else if (from == 6) {
        SetReg8(r, to, m.ram.RAM(IndexedAddress<X>(m, address)));
    } else if (to != from) {  // LD IXU,IXU and LD IXL,IXL change nothing
        const int v = Operand<X>(r, from);
        if (to == 4 || to == 5) {
            SetHalf<X>(r, to, v);
        } else {
            SetReg8(r, to, v);
        }
    }
    return true;
}

// 80H-BFH: ADD ADC SUB SBC AND XOR OR CP with IXU, IXL or (IX+d).
template <IndexReg X>
[[gnu::always_inline]] inline bool Arithmetic8(Machine& m, int32_t address, int s) {
    const int code = s & 7;
    if (code < 4 || code > 6) return false;
    const int v = code == 6 ? m.ram.RAM(IndexedAddress<X>(m, address)) : Half<X>(m.regs, code);
    alu::Arithmetic(m.regs, s >> 3, v);
    return true;
}

// INC and DEC of IXU, IXL and (IX+d); C is kept.
template <IndexReg X>
[[gnu::always_inline]] inline void IncDec8(Machine& m, int32_t address, int s) {
    RegisterFile& r = m.regs;
    const int code = s >> 3 & 7;
    const bool dec = s & 1;
    int v;
    if (code == 6) {
        int32_t operand = IndexedAddress<X>(m, address);
        v = dec ? alu::Dec(m.ram.RAM(operand)) : alu::Inc(m.ram.RAM(operand));
        m.ram.SetRAM(operand, v);
        m.DoRedrawMemoryEditor(operand);
    } else {
        v = dec ? alu::Dec(Half<X>(r, code)) : alu::Inc(Half<X>(r, code));
        SetHalf<X>(r, code, v);
    }
    dec ? alu::DecFlags(r, v) : alu::IncFlags(r, v);
}

template <IndexReg X>
[[gnu::always_inline]] inline void Execute(Machine& m, int32_t address, int s) {
    RegisterFile& r = m.regs;
    RAMStore& ram = m.ram;
    const int x = IndexValue<X>(r);
    switch (s) {
        case 0x21: SetIndex<X>(r, ram.word(address + 2)); return;
        case 0x2A: SetIndex<X>(r, ram.word(ram.word(address + 2))); return;
        case 0x22: {  // high byte first, refresh with nn
            const int nn = ram.word(address + 2);
            int32_t target = nn + 1;
            ram.SetRAM(target, x >> 8);
            target = nn;
            ram.SetRAM(target, x & 0xFF);
            m.DoRedrawMemoryEditor(target);
            return;
        }
        case 0x23: SetIndex<X>(r, x + 1); return;
        case 0x2B: SetIndex<X>(r, x - 1); return;
        case 0x26: SetHalf<X>(r, 4, ram.RAM(address + 2)); return;
        case 0x2E: SetHalf<X>(r, 5, ram.RAM(address + 2)); return;
        case 0x36: WriteIndexed<X>(m, address, ram.RAM(address + 3)); return;
        case 0xE5: {  // low byte first, refresh with SP
            r.SetRegSP(r.SP() - 2);
            int32_t target = r.SP();
            ram.SetRAM(target, x & 0xFF);
            int32_t high = r.SP() + 1;
            ram.SetRAM(high, x >> 8);
            m.DoRedrawMemoryEditor(target);
            return;
        }
        case 0xE1:
            r.SetRegSP(r.SP() + 2);
            SetIndex<X>(r, ram.word(r.SP() - 2));
            return;
        case 0xE3: {  // the register takes the old word after the refresh
            const int w = ram.word(r.SP());
            int32_t target = r.SP() + 1;
            ram.SetRAM(target, x >> 8);
            target = r.SP();
            ram.SetRAM(target, x & 0xFF);
            m.DoRedrawMemoryEditor(target);
            SetIndex<X>(r, w);
            return;
        }
        case 0xE9: r.SetRegPC(x); return;
        case 0xF9: r.SetRegSP(x); return;
        case 0x09:
        case 0x19:
        case 0x29:
        case 0x39: {
            const int rr = s == 0x29 ? x : Pair(r, s >> 4);
            SetIndex<X>(r, alu::Add16(r, x, rr));
            return;
        }
        case 0x24:
        case 0x25:
        case 0x2C:
        case 0x2D:
        case 0x34:
        case 0x35: IncDec8<X>(m, address, s); return;
        case 0xCB:
            if constexpr (X == IndexReg::IX) {
                ExecuteDDCBInstruction(m, address);
            } else {
                ExecuteFDCBInstruction(m, address);
            }
            return;
        default: break;
    }
    const bool handled = (s & 0xC0) == 0x40   ? Load8<X>(m, address, s)
                         : (s & 0xC0) == 0x80 ? Arithmetic8<X>(m, address, s)
                                              : false;
    if (!handled) m.SetBusack(true);
}

template <IndexReg X>
struct SecondBytes {
    template <int S>
    static void Run(Machine& m, int32_t address) {
        Execute<X>(m, address, S);
    }
};
template <IndexReg X>
constexpr auto kExecutors = ExecutorTable<SecondBytes<X>>();

}  // namespace

void ExecuteDDInstruction(Machine& m, int32_t address) {
    kExecutors<IndexReg::IX>[m.ram.RAM(address + 1)](m, address);
}
void ExecuteFDInstruction(Machine& m, int32_t address) {
    kExecutors<IndexReg::IY>[m.ram.RAM(address + 1)](m, address);
}

}  // namespace corvalis
