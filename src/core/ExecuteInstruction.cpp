#include "core/Alu.h"
#include "core/Executors.h"
#include "core/Machine.h"
#include "core/RegisterCodes.h"
#include "index/IndexExecutors.h"

// The unprefixed instructions, opcodes 00H-FFH of the Z80 CPU User Manual, and
// the hand-off of the CB, ED, DD and FD prefixes. Every first byte has an
// action; none turns the bus acknowledge on. Operands are read from RAM when
// the instruction executes: n or d at address + 1, nn at address + 1 (low) and
// address + 2 (high), each address wrapping at FFFFH.
namespace corvalis {
namespace {

// SP := SP - 2; the high byte at SP + 1, the low byte at SP; one refresh with
// SP, the address of the low byte even when the high byte wrapped to 0000H.
[[gnu::always_inline]] inline void Push(Machine& m, int high, int low) {
    RegisterFile& r = m.regs;
    r.SetRegSP(r.SP() - 2);
    int32_t address = r.SP() + 1;
    m.ram.SetRAM(address, high);
    address = r.SP();
    m.ram.SetRAM(address, low);
    m.DoRedrawMemoryEditor(address);
}

[[gnu::always_inline]] inline void Ret(Machine& m) {
    RegisterFile& r = m.regs;
    r.SetRegSP(r.SP() + 2);
    r.SetRegPC(m.ram.word(r.SP() - 2));
}

// CALL and RST: PC already points past the instruction, so it is the return
// address. The target is read before the push, as on the Z80, so a push that
// overwrites the operand bytes does not change where the call goes.
[[gnu::always_inline]] inline void Call(Machine& m, int target) {
    RegisterFile& r = m.regs;
    Push(m, r.PC() >> 8, r.PC() & 0xFF);
    r.SetRegPC(target);
}

[[gnu::always_inline]] inline void WriteHL(Machine& m, int value) {
    int32_t address = m.regs.HL();
    m.ram.SetRAM(address, value);
    m.DoRedrawMemoryEditor(address);
}

// 40H-7FH: LD r,r', LD r,(HL), LD (HL),r and HALT.
[[gnu::always_inline]] inline void Load8(Machine& m, int op) {
    RegisterFile& r = m.regs;
    if (op == 0x76) {
        // HALT: PC stays on the instruction (its fetch did not move it), so the
        // processor runs it again each cycle until an interrupt or a reset.
        r.setLamp(Lamp::Halt, true);
        r.SetRegR(r.R() + 1);
        return;
    }
    const int to = op >> 3 & 7, from = op & 7;
    if (to == 6) {
        WriteHL(m, Reg8(r, from));
    } else if (from == 6) {
        SetReg8(r, to, m.ram.RAM(r.HL()));
    } else if (to != from) {  // LD r,r calls no setter at all
        SetReg8(r, to, Reg8(r, from));
    }
}

// 80H-BFH: ADD ADC SUB SBC AND XOR OR CP with a register or (HL).
[[gnu::always_inline]] inline void Arithmetic8(Machine& m, int op) {
    RegisterFile& r = m.regs;
    if (op == 0xA7 || op == 0xB7) {  // AND A and OR A leave A unwritten
        alu::LogicFlags(r, op == 0xA7);
        return;
    }
    const int code = op & 7;
    alu::Arithmetic(r, op >> 3, code == 6 ? m.ram.RAM(r.HL()) : Reg8(r, code));
}

[[gnu::always_inline]] inline void IncDec8(Machine& m, int op) {
    RegisterFile& r = m.regs;
    const int code = op >> 3 & 7;
    const bool dec = op & 1;
    if (code == 6) {
        int32_t address = r.HL();
        const int v = dec ? alu::Dec(m.ram.RAM(address)) : alu::Inc(m.ram.RAM(address));
        m.ram.SetRAM(address, v);
        m.DoRedrawMemoryEditor(address);
        dec ? alu::DecFlags(r, v) : alu::IncFlags(r, v);
        return;
    }
    SetReg8(r, code, dec ? Reg8(r, code) - 1 : Reg8(r, code) + 1);
    dec ? alu::DecFlags(r, Reg8(r, code)) : alu::IncFlags(r, Reg8(r, code));
}

[[gnu::always_inline]] inline void ExchangeAF(RegisterFile& r) {
    int t = r.At();
    r.SetRegAt(r.A());
    r.SetRegA(t);
    t = r.Ft();
    r.SetRegFt(r.F());
    r.SetRegF(t);
    r.ExchangePVLetters();
}

[[gnu::always_inline]] inline void Exx(RegisterFile& r) {
    int t = r.Bt();
    r.SetRegBt(r.B());
    r.SetRegB(t);
    t = r.Ct();
    r.SetRegCt(r.C());
    r.SetRegC(t);
    t = r.Dt();
    r.SetRegDt(r.D());
    r.SetRegD(t);
    t = r.Et();
    r.SetRegEt(r.E());
    r.SetRegE(t);
    t = r.Ht();
    r.SetRegHt(r.H());
    r.SetRegH(t);
    t = r.Lt();
    r.SetRegLt(r.L());
    r.SetRegL(t);
}

[[gnu::always_inline]] inline void ExchangeStackHL(Machine& m) {
    RegisterFile& r = m.regs;
    int32_t address = r.SP() + 1;
    int t = m.ram.RAM(address);
    m.ram.SetRAM(address, r.H());
    r.SetRegH(t);
    address = r.SP();
    t = m.ram.RAM(address);
    m.ram.SetRAM(address, r.L());
    r.SetRegL(t);
    m.DoRedrawMemoryEditor(address);
}

// 00H-3FH and C0H-FFH.
[[gnu::always_inline]] inline void Miscellaneous(Machine& m, int32_t address, int op) {
    RegisterFile& r = m.regs;
    RAMStore& ram = m.ram;
    switch (op) {
        case 0x00:
            break;  // NOP

        // --- 8-bit loads ----------------------------------------------------
        case 0x06:
        case 0x0E:
        case 0x16:
        case 0x1E:
        case 0x26:
        case 0x2E:
        case 0x3E: SetReg8(r, op >> 3, ram.RAM(address + 1)); break;
        case 0x36: WriteHL(m, ram.RAM(address + 1)); break;
        case 0x0A: r.SetRegA(ram.RAM(r.BC())); break;
        case 0x1A: r.SetRegA(ram.RAM(r.DE())); break;
        case 0x02:
        case 0x12: {
            int32_t target = op == 0x02 ? r.BC() : r.DE();
            ram.SetRAM(target, r.A());
            m.DoRedrawMemoryEditor(target);
            break;
        }
        case 0x3A: r.SetRegA(ram.RAM(ram.word(address + 1))); break;
        case 0x32: {
            int32_t target = ram.word(address + 1);
            ram.SetRAM(target, r.A());
            m.DoRedrawMemoryEditor(target);
            break;
        }

        // --- 16-bit loads ---------------------------------------------------
        case 0x01:
            r.SetRegB(ram.RAM(address + 2));
            r.SetRegC(ram.RAM(address + 1));
            break;
        case 0x11:
            r.SetRegD(ram.RAM(address + 2));
            r.SetRegE(ram.RAM(address + 1));
            break;
        case 0x21:
            r.SetRegH(ram.RAM(address + 2));
            r.SetRegL(ram.RAM(address + 1));
            break;
        case 0x31: r.SetRegSP(ram.word(address + 1)); break;
        case 0x2A: {
            const int nn = ram.word(address + 1);
            r.SetRegH(ram.RAM(nn + 1));
            r.SetRegL(ram.RAM(nn));
            break;
        }
        case 0x22: {
            const int nn = ram.word(address + 1);
            int32_t target = nn + 1;
            ram.SetRAM(target, r.H());
            target = nn;
            ram.SetRAM(target, r.L());
            m.DoRedrawMemoryEditor(target);
            break;
        }
        case 0xF9: r.SetRegSP(r.HL()); break;

        // --- stack ----------------------------------------------------------
        case 0xC5: Push(m, r.B(), r.C()); break;
        case 0xD5: Push(m, r.D(), r.E()); break;
        case 0xE5: Push(m, r.H(), r.L()); break;
        case 0xF5: Push(m, r.A(), r.F()); break;
        case 0xC1:
        case 0xD1:
        case 0xE1:
        case 0xF1: {
            r.SetRegSP(r.SP() + 2);
            const int low = ram.RAM(r.SP() - 2);
            switch (op) {
                case 0xC1:
                    r.SetRegC(low);
                    r.SetRegB(ram.RAM(r.SP() - 1));
                    break;
                case 0xD1:
                    r.SetRegE(low);
                    r.SetRegD(ram.RAM(r.SP() - 1));
                    break;
                case 0xE1:
                    r.SetRegL(low);
                    r.SetRegH(ram.RAM(r.SP() - 1));
                    break;
                default:
                    r.SetRegF(low);
                    r.SetRegA(ram.RAM(r.SP() - 1));
                    break;
            }
            break;
        }

        // --- exchanges ------------------------------------------------------
        case 0xEB: {
            int t = r.D();
            r.SetRegD(r.H());
            r.SetRegH(t);
            t = r.E();
            r.SetRegE(r.L());
            r.SetRegL(t);
            break;
        }
        case 0x08: ExchangeAF(r); break;
        case 0xD9: Exx(r); break;
        case 0xE3: ExchangeStackHL(m); break;

        // --- jumps, calls, returns ------------------------------------------
        case 0xC3: r.SetRegPC(ram.word(address + 1)); break;
        case 0xC2:
        case 0xCA:
        case 0xD2:
        case 0xDA:
        case 0xE2:
        case 0xEA:
        case 0xF2:
        case 0xFA:
            if (Condition(r, op >> 3)) r.SetRegPC(ram.word(address + 1));
            break;
        case 0xE9: r.SetRegPC(r.HL()); break;
        case 0x18: r.SetRegPC(r.PC() + SignedByte(ram.RAM(address + 1))); break;
        case 0x20:
        case 0x28:
        case 0x30:
        case 0x38:
            if (Condition(r, op >> 3 & 3)) r.SetRegPC(r.PC() + SignedByte(ram.RAM(address + 1)));
            break;
        case 0x10:
            r.SetRegB(r.B() - 1);
            if (r.B() != 0) r.SetRegPC(r.PC() + SignedByte(ram.RAM(address + 1)));
            break;
        case 0xCD: Call(m, ram.word(address + 1)); break;
        case 0xC4:
        case 0xCC:
        case 0xD4:
        case 0xDC:
        case 0xE4:
        case 0xEC:
        case 0xF4:
        case 0xFC:
            if (Condition(r, op >> 3)) Call(m, ram.word(address + 1));
            break;
        case 0xC9: Ret(m); break;
        case 0xC0:
        case 0xC8:
        case 0xD0:
        case 0xD8:
        case 0xE0:
        case 0xE8:
        case 0xF0:
        case 0xF8:
            if (Condition(r, op >> 3)) Ret(m);
            break;
        case 0xC7:
        case 0xCF:
        case 0xD7:
        case 0xDF:
        case 0xE7:
        case 0xEF:
        case 0xF7:
        case 0xFF: Call(m, op & 0x38); break;

        // --- input and output: n alone selects the port ---------------------
        case 0xDB:
            m.ReadINPort(ram.RAM(address + 1));
            r.SetRegA(m.ports.INPortData);
            break;
        case 0xD3:
            m.SelectOUTPort(ram.RAM(address + 1));
            m.WriteOUTPort(r.A());
            break;

        // --- interrupt control ----------------------------------------------
        case 0xF3:
            r.SetIFF1(false);
            r.SetIFF2(false);
            break;
        case 0xFB:
            r.SetIFF1(true);
            r.SetIFF2(true);
            break;

        // --- arithmetic -----------------------------------------------------
        case 0xC6:
        case 0xCE:
        case 0xD6:
        case 0xDE:
        case 0xE6:
        case 0xEE:
        case 0xF6:
        case 0xFE: alu::Arithmetic(r, op >> 3, ram.RAM(address + 1)); break;
        case 0x04:
        case 0x0C:
        case 0x14:
        case 0x1C:
        case 0x24:
        case 0x2C:
        case 0x34:
        case 0x3C:
        case 0x05:
        case 0x0D:
        case 0x15:
        case 0x1D:
        case 0x25:
        case 0x2D:
        case 0x35:
        case 0x3D: IncDec8(m, op); break;
        case 0x03:
        case 0x13:
        case 0x23:
        case 0x33: IncPair(r, op >> 4); break;
        case 0x0B:
        case 0x1B:
        case 0x2B:
        case 0x3B: DecPair(r, op >> 4); break;
        case 0x09:
        case 0x19:
        case 0x29:
        case 0x39: {
            const int32_t sum = alu::Add16(r, r.HL(), Pair(r, op >> 4));
            r.SetRegH(sum >> 8);
            r.SetRegL(sum);
            break;
        }
        case 0x07:
        case 0x0F:
        case 0x17:
        case 0x1F: alu::RotateA(r, op >> 3); break;
        case 0x27: alu::Daa(r); break;
        case 0x2F:  // CPL
            r.SetRegA(~r.A());
            r.SetFlags(FlagWord(r.F()).HalfCarry(true).Subtract(true));
            break;
        case 0x37:  // SCF
            r.SetFlags(FlagWord(r.F()).Carry(true).HalfCarry(false).Subtract(false));
            break;
        case 0x3F: {  // CCF: H takes the old carry
            const bool carry = r.F() & flag::C;
            r.SetFlags(FlagWord(r.F()).HalfCarry(carry).Subtract(false).Carry(!carry));
            break;
        }

        // --- prefixes: the prefixed executor reads its own second byte ------
        case 0xCB: ExecuteCBInstruction(m, address); break;
        case 0xED: ExecuteEDInstruction(m, address); break;
        case 0xDD: ExecuteDDInstruction(m, address); break;
        case 0xFD: ExecuteFDInstruction(m, address); break;
        default: break;
    }
}

[[gnu::always_inline]] inline void Execute(Machine& m, int32_t address, int op) {
    switch (op >> 6) {
        case 1: Load8(m, op); break;
        case 2: Arithmetic8(m, op); break;
        default: Miscellaneous(m, address, op); break;
    }
}

struct Opcodes {
    template <int Op>
    static void Run(Machine& m, int32_t address) {
        // HALT leaves PC on itself; a prefix's executor reads on.
        if constexpr (Op != 0x76 && UnprefixedLength(Op) != 0) {
            m.regs.RestatePC(address + UnprefixedLength(Op));
        }
        Execute(m, address, Op);
    }
};
}  // namespace

constexpr std::array<Executor, 256> kUnprefixedExecutors = ExecutorTable<Opcodes>();

}  // namespace corvalis
