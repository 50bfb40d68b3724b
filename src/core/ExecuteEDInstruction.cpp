#include "core/Alu.h"
#include "core/Executors.h"
#include "core/Machine.h"
#include "core/RegisterCodes.h"

// ED-prefixed instructions: the operation byte at address + 1, and for the
// 16-bit loads and stores an address nn at address + 2 (low) and + 3 (high).
// Sixty operation bytes execute; every other one, the chip's duplicate NEG,
// RETN and IM codes and its two-byte no-operations included, turns the bus
// acknowledge on and changes nothing else. The port of every ED input and
// output is register C.
namespace corvalis {
namespace {

// One pass of LDI/LDD/CPI/CPD/INI/IND/OUTI/OUTD and their repeats, selected by
// the low bits of A0H-BBH: bits 1-0 the kind, bit 3 the direction, bit 4 the
// repeat. Returns whether a repeat has come to its end.
[[gnu::always_inline]] inline bool BlockPass(Machine& m, int op) {
    RegisterFile& r = m.regs;
    const bool down = op & 0x08;
    auto stepHL = [&] { down ? DecPair(r, 2) : IncPair(r, 2); };
    switch (op & 3) {
        case 0: {  // LDI, LDD
            int32_t target = r.DE();
            m.ram.SetRAM(target, m.ram.RAM(r.HL()));
            m.DoRedrawMemoryEditor(target);
            down ? DecPair(r, 1) : IncPair(r, 1);
            stepHL();
            DecPair(r, 0);
            r.SetFlags(FlagWord(r.F()).HalfCarry(false).Overflow(r.BC() != 0).Subtract(false));
            return r.BC() == 0;
        }
        case 1: {  // CPI, CPD: the flags of CP (HL) but C, and P/V := BC != 0
            const int a = r.A(), v = m.ram.RAM(r.HL());
            stepHL();
            DecPair(r, 0);
            r.SetFlags(FlagWord(r.F())
                           .Sign((a - v) & 0x80)
                           .Zero(a == v)
                           .HalfCarry((a & 0x0F) < (v & 0x0F))
                           .Subtract(true)
                           .Overflow(r.BC() != 0));
            // CPIR and CPDR also stop at the first byte equal to A.
            return r.BC() == 0 || a == v;
        }
        case 2: {  // INI, IND
            m.ReadINPort(r.C());
            int32_t target = r.HL();
            m.ram.SetRAM(target, m.ports.INPortData);
            m.DoRedrawMemoryEditor(target);
            r.SetRegB(r.B() - 1);
            stepHL();
            r.SetFlags(FlagWord(r.F()).Zero(r.B() == 0).Subtract(true));
            return r.B() == 0;
        }
        default: {  // OUTI, OUTD
            m.SelectOUTPort(r.C());
            m.WriteOUTPort(m.ram.RAM(r.HL()));
            r.SetRegB(r.B() - 1);
            stepHL();
            r.SetFlags(FlagWord(r.F()).Subtract(true).Zero(r.B() == 0));
            return r.B() == 0;
        }
    }
}

[[gnu::always_inline]] inline void Block(Machine& m, int op) {
    RegisterFile& r = m.regs;
    const bool ended = BlockPass(m, op);
    // A repeat leaves PC on itself until it ends, so each pass is fetched and
    // shown again; at the end it moves PC and R on as its fetch did not.
    if (!(op & 0x10) || !ended) return;
    r.SetRegPC(r.PC() + 2);
    r.SetRegR(r.R() + 1);
}

// RRD and RLD rotate a digit between A and the byte at HL.
[[gnu::always_inline]] inline void RotateDigit(Machine& m, bool left) {
    RegisterFile& r = m.regs;
    int32_t operand = r.HL();
    const int v = m.ram.RAM(operand), a = r.A();
    if (left) {
        r.SetRegA((a & 0xF0) | v >> 4);
        m.ram.SetRAM(operand, (v & 0x0F) << 4 | (a & 0x0F));
    } else {
        r.SetRegA((a & 0xF0) | (v & 0x0F));
        m.ram.SetRAM(operand, (a & 0x0F) << 4 | v >> 4);
    }
    m.DoRedrawMemoryEditor(operand);
    r.SetFlags(FlagWord(r.F())
                   .Sign(r.A() & 0x80)
                   .Zero(r.A() == 0)
                   .HalfCarry(false)
                   .Parity(r.A())
                   .Subtract(false));
}

// LD A,I and LD A,R: S and Z from the value, H := 0, N := 0, P/V := IFF2.
[[gnu::always_inline]] inline void LoadAFromSpecial(RegisterFile& r, int value) {
    r.SetRegA(value);
    r.SetFlags(FlagWord(r.F())
                   .Sign(r.A() & 0x80)
                   .Zero(r.A() == 0)
                   .HalfCarry(false)
                   .Overflow(r.IFF2())
                   .Subtract(false));
}

[[gnu::always_inline]] inline void Return(Machine& m) {
    RegisterFile& r = m.regs;
    r.SetRegSP(r.SP() + 2);
    r.SetRegPC(m.ram.word(r.SP() - 2));
}

[[gnu::always_inline]] inline void Execute(Machine& m, int32_t address, int op) {
    RegisterFile& r = m.regs;
    RAMStore& ram = m.ram;
    switch (op) {
        case 0x40:
        case 0x48:
        case 0x50:
        case 0x58:
        case 0x60:
        case 0x68:
        case 0x78: {
            m.ReadINPort(r.C());
            const int v = m.ports.INPortData;
            SetReg8(r, op >> 3, v);
            r.SetFlags(
                FlagWord(r.F()).Sign(v & 0x80).Zero(v == 0).HalfCarry(false).Parity(v).Subtract(
                    false));
            break;
        }
        case 0x70: {
            // IN F,(C): the byte is kept in F, then the flags are set on it one
            // after another, each reading F as the one before left it, so the
            // parity is that of F after S, Z and H were written, not the byte's.
            m.ReadINPort(r.C());
            const int byte = m.ports.INPortData;
            const int f = FlagWord(byte).Sign(byte & 0x80).Zero(byte == 0).HalfCarry(false).value();
            r.SetFlags(FlagWord(f).Parity(f).Subtract(false));
            break;
        }
        case 0x41:
        case 0x49:
        case 0x51:
        case 0x59:
        case 0x61:
        case 0x69:
        case 0x79:
            m.SelectOUTPort(r.C());
            m.WriteOUTPort(Reg8(r, op >> 3));
            break;
        case 0x71:  // OUT (C),0
            m.SelectOUTPort(r.C());
            m.WriteOUTPort(0);
            break;

        case 0x42:
        case 0x52:
        case 0x62:
        case 0x72: alu::SbcHL(r, Pair(r, op >> 4)); break;
        case 0x4A:
        case 0x5A:
        case 0x6A:
        case 0x7A: alu::AdcHL(r, Pair(r, op >> 4)); break;

        case 0x43:
        case 0x53:
        case 0x63:
        case 0x73: {  // LD (nn),rr: high byte first
            const int nn = ram.word(address + 2);
            const int rr = Pair(r, op >> 4);
            int32_t target = nn + 1;
            ram.SetRAM(target, rr >> 8);
            target = nn;
            ram.SetRAM(target, rr & 0xFF);
            m.DoRedrawMemoryEditor(target);
            break;
        }
        case 0x4B:
        case 0x5B:
        case 0x6B:
        case 0x7B: {  // LD rr,(nn): high half first
            const int nn = ram.word(address + 2);
            const int high = ram.RAM(nn + 1), low = ram.RAM(nn);
            switch (op) {
                case 0x4B:
                    r.SetRegB(high);
                    r.SetRegC(low);
                    break;
                case 0x5B:
                    r.SetRegD(high);
                    r.SetRegE(low);
                    break;
                case 0x6B:
                    r.SetRegH(high);
                    r.SetRegL(low);
                    break;
                default: r.SetRegSP(high << 8 | low); break;
            }
            break;
        }

        case 0x44: alu::Neg(r); break;
        case 0x45:
            Return(m);
            m.ProcessRETN();
            break;
        case 0x4D:
            Return(m);
            m.ProcessRETI();
            break;

        case 0x46:
            r.SetIMFa(false);
            r.SetIMFb(false);
            break;
        case 0x56:
            r.SetIMFa(true);
            r.SetIMFb(false);
            break;
        case 0x5E:
            r.SetIMFa(true);
            r.SetIMFb(true);
            break;
        case 0x47: r.SetRegI(r.A()); break;
        case 0x4F: r.SetRegR(r.A()); break;  // all eight bits
        case 0x57: LoadAFromSpecial(r, r.I()); break;
        case 0x5F: LoadAFromSpecial(r, r.R()); break;

        case 0x67: RotateDigit(m, false); break;
        case 0x6F: RotateDigit(m, true); break;

        case 0xA0:
        case 0xA1:
        case 0xA2:
        case 0xA3:
        case 0xA8:
        case 0xA9:
        case 0xAA:
        case 0xAB:
        case 0xB0:
        case 0xB1:
        case 0xB2:
        case 0xB3:
        case 0xB8:
        case 0xB9:
        case 0xBA:
        case 0xBB: Block(m, op); break;

        default: m.SetBusack(true); break;
    }
}

struct Operations {
    template <int Op>
    static void Run(Machine& m, int32_t address) {
        Execute(m, address, Op);
    }
};
constexpr auto kExecutors = ExecutorTable<Operations>();

}  // namespace

void ExecuteEDInstruction(Machine& m, int32_t address) {
    kExecutors[m.ram.RAM(address + 1)](m, address);
}

}  // namespace corvalis
