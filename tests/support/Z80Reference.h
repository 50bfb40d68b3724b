#pragma once

// Differential testing of the executors against z80ex, an independent Z80
// core: both are loaded with the same registers, RAM and port inputs, run one
// instruction, and are compared register by register, byte by byte and port
// write by port write.

#include <gtest/gtest.h>
#include <z80ex/z80ex.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/BusDevice.h"
#include "core/Executors.h"
#include "core/Machine.h"
#include "decoder/Decoder.h"

namespace corvalis::reference {

struct CpuState {
    int a = 0, f = 0, b = 0, c = 0, d = 0, e = 0, h = 0, l = 0;
    int at = 0, ft = 0, bt = 0, ct = 0, dt = 0, et = 0, ht = 0, lt = 0;
    int ix = 0, iy = 0, sp = 0, pc = 0, i = 0, r = 0;
    bool iff1 = false, iff2 = false;
    int im = 0;
};

// The reference core with its own RAM, port inputs and a record of outputs.
class Reference {
  public:
    std::array<uint8_t, 0x10000> mem{};
    const std::array<uint8_t, 256>* inPorts = nullptr;
    std::vector<std::pair<int, int>> outs;  // (port AND FFH, byte)

    Reference() { cpu_ = z80ex_create(Read, this, Write, this, In, this, Out, this, Vector, this); }
    ~Reference() { z80ex_destroy(cpu_); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    void load(const CpuState& s) {
        z80ex_set_reg(cpu_, regAF, static_cast<Z80EX_WORD>(s.a << 8 | s.f));
        z80ex_set_reg(cpu_, regBC, static_cast<Z80EX_WORD>(s.b << 8 | s.c));
        z80ex_set_reg(cpu_, regDE, static_cast<Z80EX_WORD>(s.d << 8 | s.e));
        z80ex_set_reg(cpu_, regHL, static_cast<Z80EX_WORD>(s.h << 8 | s.l));
        z80ex_set_reg(cpu_, regAF_, static_cast<Z80EX_WORD>(s.at << 8 | s.ft));
        z80ex_set_reg(cpu_, regBC_, static_cast<Z80EX_WORD>(s.bt << 8 | s.ct));
        z80ex_set_reg(cpu_, regDE_, static_cast<Z80EX_WORD>(s.dt << 8 | s.et));
        z80ex_set_reg(cpu_, regHL_, static_cast<Z80EX_WORD>(s.ht << 8 | s.lt));
        z80ex_set_reg(cpu_, regIX, static_cast<Z80EX_WORD>(s.ix));
        z80ex_set_reg(cpu_, regIY, static_cast<Z80EX_WORD>(s.iy));
        z80ex_set_reg(cpu_, regSP, static_cast<Z80EX_WORD>(s.sp));
        z80ex_set_reg(cpu_, regPC, static_cast<Z80EX_WORD>(s.pc));
        z80ex_set_reg(cpu_, regI, static_cast<Z80EX_WORD>(s.i));
        z80ex_set_reg(cpu_, regR, static_cast<Z80EX_WORD>(s.r));
        z80ex_set_reg(cpu_, regR7, static_cast<Z80EX_WORD>(s.r & 0x80));
        z80ex_set_reg(cpu_, regIM, static_cast<Z80EX_WORD>(s.im));
        z80ex_set_reg(cpu_, regIFF1, s.iff1);
        z80ex_set_reg(cpu_, regIFF2, s.iff2);
    }

    CpuState state() const {
        CpuState s;
        auto pair = [&](Z80_REG_T reg, int& high, int& low) {
            const int v = z80ex_get_reg(cpu_, reg);
            high = v >> 8;
            low = v & 0xFF;
        };
        pair(regAF, s.a, s.f);
        pair(regBC, s.b, s.c);
        pair(regDE, s.d, s.e);
        pair(regHL, s.h, s.l);
        pair(regAF_, s.at, s.ft);
        pair(regBC_, s.bt, s.ct);
        pair(regDE_, s.dt, s.et);
        pair(regHL_, s.ht, s.lt);
        s.ix = z80ex_get_reg(cpu_, regIX);
        s.iy = z80ex_get_reg(cpu_, regIY);
        s.sp = z80ex_get_reg(cpu_, regSP);
        s.pc = z80ex_get_reg(cpu_, regPC);
        s.i = z80ex_get_reg(cpu_, regI);
        // The counter's seven bits and the kept bit 7, as LD A,R reads them.
        s.r = (z80ex_get_reg(cpu_, regR) & 0x7F) | (z80ex_get_reg(cpu_, regR7) & 0x80);
        s.im = z80ex_get_reg(cpu_, regIM);
        s.iff1 = z80ex_get_reg(cpu_, regIFF1);
        s.iff2 = z80ex_get_reg(cpu_, regIFF2);
        return s;
    }

    // One whole instruction: z80ex steps over each prefix separately.
    void step() {
        outs.clear();
        do {
            z80ex_step(cpu_);
        } while (z80ex_last_op_type(cpu_) != 0);
    }

  private:
    static Z80EX_BYTE Read(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self) {
        return static_cast<Reference*>(self)->mem[addr];
    }
    static void Write(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self) {
        static_cast<Reference*>(self)->mem[addr] = value;
    }
    static Z80EX_BYTE In(Z80EX_CONTEXT*, Z80EX_WORD port, void* self) {
        return (*static_cast<Reference*>(self)->inPorts)[port & 0xFF];
    }
    static void Out(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* self) {
        static_cast<Reference*>(self)->outs.emplace_back(port & 0xFF, value);
    }
    static Z80EX_BYTE Vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

    Z80EX_CONTEXT* cpu_;
};

// Holds every port of our machine, answers from the same inputs as the
// reference and records what is written.
struct PortBus : BusDevice {
    const std::array<uint8_t, 256>* inPorts = nullptr;
    std::vector<std::pair<int, int>> outs;
    int ServiceIORQ_RD(int port) override { return (*inPorts)[port & 0xFF]; }
    void ServiceIORQ_WR(int port, int value) override { outs.emplace_back(port, value); }
};

inline void LoadMachine(Machine& m, const CpuState& s) {
    RegisterFile& r = m.regs;
    r.SetRegA(s.a), r.SetRegF(s.f), r.SetRegB(s.b), r.SetRegC(s.c);
    r.SetRegD(s.d), r.SetRegE(s.e), r.SetRegH(s.h), r.SetRegL(s.l);
    r.SetRegAt(s.at), r.SetRegFt(s.ft), r.SetRegBt(s.bt), r.SetRegCt(s.ct);
    r.SetRegDt(s.dt), r.SetRegEt(s.et), r.SetRegHt(s.ht), r.SetRegLt(s.lt);
    r.SetRegIX(s.ix), r.SetRegIY(s.iy), r.SetRegSP(s.sp), r.SetRegPC(s.pc);
    r.SetRegI(s.i), r.SetRegR(s.r);
    r.SetIFF1(s.iff1), r.SetIFF2(s.iff2);
    r.SetIMFa(s.im >= 1), r.SetIMFb(s.im == 2);
}

inline CpuState MachineState(const Machine& m) {
    const RegisterFile& r = m.regs;
    CpuState s;
    s.a = r.A(), s.f = r.F(), s.b = r.B(), s.c = r.C(), s.d = r.D(), s.e = r.E();
    s.h = r.H(), s.l = r.L();
    s.at = r.At(), s.ft = r.Ft(), s.bt = r.Bt(), s.ct = r.Ct(), s.dt = r.Dt(), s.et = r.Et();
    s.ht = r.Ht(), s.lt = r.Lt();
    s.ix = r.IX(), s.iy = r.IY(), s.sp = r.SP(), s.pc = r.PC(), s.i = r.I(), s.r = r.R();
    s.iff1 = r.IFF1(), s.iff2 = r.IFF2();
    s.im = r.IMFb() ? 2 : r.IMFa() ? 1 : 0;
    return s;
}

// What one comparison leaves out of F and of the latches.
struct Compare {
    int fMask = 0xD7;  // bits 5 and 3 of F follow rules of their own
    bool iff1 = true;
};

// The differences between our state and the reference's, as text ("" when none).
// R is never compared: all eight of our bits count, once per instruction.
inline std::string Differences(const CpuState& ours, const CpuState& ref, const Compare& how) {
    std::string out;
    auto check = [&](const char* name, int mine, int theirs) {
        if (mine == theirs) return;
        char line[64];
        std::snprintf(line, sizeof line, " %s=%02X (z80ex %02X)", name, mine, theirs);
        out += line;
    };
    check("A", ours.a, ref.a);
    check("F", ours.f & how.fMask, ref.f & how.fMask);
    check("B", ours.b, ref.b), check("C", ours.c, ref.c), check("D", ours.d, ref.d);
    check("E", ours.e, ref.e), check("H", ours.h, ref.h), check("L", ours.l, ref.l);
    check("A'", ours.at, ref.at), check("F'", ours.ft, ref.ft), check("B'", ours.bt, ref.bt);
    check("C'", ours.ct, ref.ct), check("D'", ours.dt, ref.dt), check("E'", ours.et, ref.et);
    check("H'", ours.ht, ref.ht), check("L'", ours.lt, ref.lt);
    check("IX", ours.ix, ref.ix), check("IY", ours.iy, ref.iy), check("SP", ours.sp, ref.sp);
    check("PC", ours.pc, ref.pc), check("I", ours.i, ref.i);
    if (how.iff1) check("IFF1", ours.iff1, ref.iff1);
    check("IFF2", ours.iff2, ref.iff2);
    check("IM", ours.im, ref.im);
    return out;
}

// Random states that favour the values where flags change: 0, 1, 0FH, 10H,
// 7FH, 80H, 81H, FEH, FFH turn up about half the time.
class StateSource {
  public:
    explicit StateSource(uint32_t seed) : rng_(seed) {}

    int any(int bound) { return static_cast<int>(rng_() % static_cast<uint32_t>(bound)); }
    bool chance(int oneIn) { return any(oneIn) == 0; }
    int byte() {
        static constexpr int kEdges[] = {0x00, 0x01, 0x0F, 0x10, 0x7F, 0x80, 0x81, 0xFE, 0xFF};
        return chance(2) ? kEdges[any(9)] : any(256);
    }
    int word() {
        if (chance(8)) {
            static constexpr int kEdges[] = {0x0000, 0x0001, 0x0002, 0x0FFF, 0x7FFF,
                                             0x8000, 0xFFFE, 0xFFFF, 0x1000};
            return kEdges[any(9)];
        }
        return byte() << 8 | byte();
    }

    CpuState state() {
        CpuState s;
        s.a = byte(), s.f = any(256), s.b = byte(), s.c = byte(), s.d = byte(), s.e = byte();
        s.h = byte(), s.l = byte();
        s.at = byte(), s.ft = any(256), s.bt = byte(), s.ct = byte(), s.dt = byte();
        s.et = byte(), s.ht = byte(), s.lt = byte();
        s.ix = word(), s.iy = word(), s.sp = word(), s.i = byte(), s.r = any(256);
        s.iff1 = chance(2), s.iff2 = chance(2), s.im = any(3);
        if (chance(6)) {  // the ends of block repeats and DJNZ
            s.b = any(2);
            s.c = any(3);
        }
        return s;
    }

  private:
    std::mt19937 rng_;
};

inline std::string Describe(const std::vector<int>& bytes, const CpuState& s) {
    std::string out = "bytes";
    char part[96];
    for (int b : bytes) {
        std::snprintf(part, sizeof part, " %02X", b);
        out += part;
    }
    std::snprintf(part, sizeof part,
                  " at %04X; AF=%02X%02X BC=%02X%02X DE=%02X%02X HL=%02X%02X IX=%04X IY=%04X "
                  "SP=%04X",
                  s.pc, s.a, s.f, s.b, s.c, s.d, s.e, s.h, s.l, s.ix, s.iy, s.sp);
    out += part;
    return out;
}

// Both cores side by side over one RAM image, kept equal between cases.
class Bench {
  public:
    Machine m;
    Reference ref;
    std::array<uint8_t, 256> inPorts{};
    PortBus bus;
    StateSource source;

    explicit Bench(uint32_t seed) : source(seed) {
        for (auto& b : inPorts) b = static_cast<uint8_t>(source.byte());
        for (int a = 0; a < 0x10000; ++a) poke(a, source.any(256));
        ref.inPorts = &inPorts;
        bus.inPorts = &inPorts;
        for (int p = 0; p < 256; ++p) m.frame.SetOUTPorts(p, &bus);
    }

    void poke(int address, int value) {
        m.ram.poke(address, value);
        ref.mem[address & 0xFFFF] = static_cast<uint8_t>(value);
    }

    // Runs the instruction already placed at s.pc in both cores. Our executor
    // finds PC at s.pc + pcAdvance, as the fetch phase leaves it. Returns the
    // differences, "" when the two agree on everything compared.
    std::string run(const CpuState& s, int pcAdvance, const Compare& how) {
        ref.load(s);
        ref.step();
        CpuState ours = s;
        ours.pc = (s.pc + pcAdvance) & 0xFFFF;
        // LD A,R reads R: give ours the value z80ex counted up to the execution.
        ours.r = ref.state().r;
        LoadMachine(m, ours);
        bus.outs.clear();
        ExecuteInstruction(m, s.pc);
        std::string diff = Differences(MachineState(m), ref.state(), how);
        if (m.Busack()) {
            diff += " bus acknowledge on";
            m.SetBusack(false);
        }
        if (bus.outs != ref.outs) diff += " port writes differ";
        const auto& ours_ram = m.ram.bytes();
        if (std::memcmp(ours_ram.data(), ref.mem.data(), ref.mem.size()) != 0) {
            for (int a = 0; a < 0x10000; ++a) {
                if (ours_ram[a] == ref.mem[a]) continue;
                char line[64];
                std::snprintf(line, sizeof line, " RAM[%04X]=%02X (z80ex %02X)", a, ours_ram[a],
                              ref.mem[a]);
                diff += line;
                m.ram.poke(a, ref.mem[a]);  // equal again for the next case
            }
        }
        return diff;
    }

    // One opcode group: its fixed bytes, whether it is a block repeat (whose
    // fetch leaves PC on it; every other fetch moves PC on by the decoder's
    // length), and what is compared.
    struct Group {
        std::vector<int> head;
        bool repeat;
        Compare how;
    };

    // Runs cases random states through one group and returns in how many the
    // two cores differ, reporting the first few with their inputs.
    int exercise(int cases, const Group& g) {
        int failures = 0;
        for (int n = 0; n < cases; ++n) {
            CpuState s = source.state();
            s.pc = source.chance(16) ? 0xFFFD + source.any(3) : source.any(0x10000);
            std::vector<int> bytes = g.head;
            while (bytes.size() < 4) bytes.push_back(source.byte());
            // Edge values where the memory operands lie: (HL), (IX+d), (IY+d),
            // d being the third byte. The instruction's own bytes go in last.
            const int d = SignedByte(bytes[2]);
            poke(s.h << 8 | s.l, source.byte());
            poke(s.ix + d, source.byte());
            poke(s.iy + d, source.byte());
            for (int i = 0; i < 4; ++i) poke(s.pc + i, bytes[static_cast<std::size_t>(i)]);
            if (source.chance(4)) s.a = ref.mem[s.h << 8 | s.l];  // compare matches
            const int length = DisassembleInstruction(m.ram, s.pc, TextStyle::Short, text_);
            const std::string diff = run(s, g.repeat ? 0 : length, g.how);
            if (diff.empty()) continue;
            if (++failures <= 3) {
                bytes.resize(static_cast<std::size_t>(length));
                ADD_FAILURE() << Describe(bytes, s) << ":" << diff;
            }
        }
        return failures;
    }

  private:
    std::string text_;
};

}  // namespace corvalis::reference
