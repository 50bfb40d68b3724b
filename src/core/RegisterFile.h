#pragma once

#include <cstdint>

#include "core/FlagWord.h"
#include "core/RegisterView.h"
#include "core/Watch.h"

namespace corvalis {

// The whole state of the simulated processor: main and alternate sets, index
// and special registers, the interrupt latches, the status lamps and the
// interrupt request latch. Registers are read through the getters and written
// only through their setters, which mask the argument to the register's width
// (callers pass unwrapped sums and differences) and tell the attached view.
// Register pairs are formed from their halves, never stored.
//
// Interrupt mode: IM 0 is IMFa/IMFb = 0/0, IM 1 is 1/0, IM 2 is 1/1.
class RegisterFile {
public:
    RegisterFile() = default;
    // A copy would hold the view, and count it, twice.
    RegisterFile(const RegisterFile&) = delete;
    RegisterFile& operator=(const RegisterFile&) = delete;

    // The interrupt request latch: set by the devices and by the return from
    // interrupt, read by the execute phase, cleared by the fetch phase that
    // serves an accepted interrupt and by Reset. No view; while it is set it
    // counts among the machine's watchers, since an execute phase must then
    // look at it.
    bool INTPending() const { return intPending_; }
    void SetINTPending(bool pending) {
        intPending_ = pending;
        intWatch_.hold(watchers_, pending);
    }

    void attachView(RegisterView* view) { view_.set(view, watchers_); }
    // The count that the view and the request latch are watchers in (the
    // machine's; none when the register file stands alone or watchers is
    // nullptr). Whatever watches now moves to it.
    void countWatchersIn(WatcherCount* watchers) {
        watchers_ = watchers;
        intWatch_ = Watch(intPending_ ? watchers : nullptr);
        view_.countIn(watchers);
    }
    RegisterView* view() const { return view_.get(); }

    // --- reading -----------------------------------------------------------
    int A() const { return a_; }
    int F() const { return f_; }
    int B() const { return b_; }
    int C() const { return c_; }
    int D() const { return d_; }
    int E() const { return e_; }
    int H() const { return h_; }
    int L() const { return l_; }
    int At() const { return at_; }
    int Ft() const { return ft_; }
    int Bt() const { return bt_; }
    int Ct() const { return ct_; }
    int Dt() const { return dt_; }
    int Et() const { return et_; }
    int Ht() const { return ht_; }
    int Lt() const { return lt_; }
    int IX() const { return ix_; }
    int IY() const { return iy_; }
    int SP() const { return sp_; }
    int PC() const { return pc_; }
    int I() const { return i_; }
    int R() const { return r_; }
    bool IFF1() const { return iff1_; }
    bool IFF2() const { return iff2_; }
    bool IMFa() const { return imfa_; }
    bool IMFb() const { return imfb_; }

    int BC() const { return b_ << 8 | c_; }
    int DE() const { return d_ << 8 | e_; }
    int HL() const { return h_ << 8 | l_; }
    int BCt() const { return bt_ << 8 | ct_; }
    int DEt() const { return dt_ << 8 | et_; }
    int HLt() const { return ht_ << 8 | lt_; }

    // The value of any register or latch by name (latches as 0 or 1).
    int value(Reg reg) const;

    // The letter under bit 2 of F and of F': 'P' after a parity result, 'V'
    // after an overflow result. 'V' at power-on.
    char FPVLetter() const { return fPVLetter_; }
    char FtPVLetter() const { return ftPVLetter_; }

    bool lamp(Lamp l) const { return lamps_ & lampBit(l); }

    // --- writing -----------------------------------------------------------
    void SetRegA(int32_t v) {
        a_ = v & 0xFF;
        notify(Reg::A);
    }
    void SetRegF(int32_t v) {
        f_ = v & 0xFF;
        notify(Reg::F);
    }
    void SetRegB(int32_t v) {
        b_ = v & 0xFF;
        notify(Reg::B);
    }
    void SetRegC(int32_t v) {
        c_ = v & 0xFF;
        notify(Reg::C);
    }
    void SetRegD(int32_t v) {
        d_ = v & 0xFF;
        notify(Reg::D);
    }
    void SetRegE(int32_t v) {
        e_ = v & 0xFF;
        notify(Reg::E);
    }
    void SetRegH(int32_t v) {
        h_ = v & 0xFF;
        notify(Reg::H);
    }
    void SetRegL(int32_t v) {
        l_ = v & 0xFF;
        notify(Reg::L);
    }
    void SetRegAt(int32_t v) {
        at_ = v & 0xFF;
        notify(Reg::At);
    }
    void SetRegFt(int32_t v) {
        ft_ = v & 0xFF;
        notify(Reg::Ft);
    }
    void SetRegBt(int32_t v) {
        bt_ = v & 0xFF;
        notify(Reg::Bt);
    }
    void SetRegCt(int32_t v) {
        ct_ = v & 0xFF;
        notify(Reg::Ct);
    }
    void SetRegDt(int32_t v) {
        dt_ = v & 0xFF;
        notify(Reg::Dt);
    }
    void SetRegEt(int32_t v) {
        et_ = v & 0xFF;
        notify(Reg::Et);
    }
    void SetRegHt(int32_t v) {
        ht_ = v & 0xFF;
        notify(Reg::Ht);
    }
    void SetRegLt(int32_t v) {
        lt_ = v & 0xFF;
        notify(Reg::Lt);
    }
    void SetRegIX(int32_t v) {
        ix_ = v & 0xFFFF;
        notify(Reg::IX);
    }
    void SetRegIY(int32_t v) {
        iy_ = v & 0xFFFF;
        notify(Reg::IY);
    }
    void SetRegSP(int32_t v) {
        sp_ = v & 0xFFFF;
        notify(Reg::SP);
    }
    void SetRegPC(int32_t v) {
        pc_ = static_cast<uint16_t>(v);
        notify(Reg::PC);
    }
    // PC stored again by the executor of the instruction it is already past,
    // with the value the fetch phase gave it, so no view is told. The next
    // fetch then reads PC from this store, which waits on nothing, rather
    // than from the fetch's, which waits on the fetch table.
    void RestatePC(int32_t v) { pc_ = static_cast<uint16_t>(v); }
    void SetRegI(int32_t v) {
        i_ = v & 0xFF;
        notify(Reg::I);
    }
    // All eight bits of R count: FFH + 1 gives 00H (a real Z80 keeps bit 7).
    void SetRegR(int32_t v) {
        r_ = static_cast<uint8_t>(v);
        notify(Reg::R);
    }
    void SetIFF1(bool v) {
        iff1_ = v;
        notify(Reg::IFF1);
    }
    void SetIFF2(bool v) {
        iff2_ = v;
        notify(Reg::IFF2);
    }
    void SetIMFa(bool v) {
        imfa_ = v;
        notify(Reg::IMFa);
    }
    void SetIMFb(bool v) {
        imfb_ = v;
        notify(Reg::IMFb);
    }

    // Pair writers for the executors' convenience: high half, then low half,
    // each through its own setter.
    void SetRegBC(int32_t v) {
        SetRegB(v >> 8);
        SetRegC(v);
    }
    void SetRegDE(int32_t v) {
        SetRegD(v >> 8);
        SetRegE(v);
    }
    void SetRegHL(int32_t v) {
        SetRegH(v >> 8);
        SetRegL(v);
    }

    // Writes any register or latch by name (latches: non-zero is true).
    void setValue(Reg reg, int32_t v);

    // --- flag routines -----------------------------------------------------
    // Each sets (on) or clears (off) one flag with one OR or one AND and writes
    // F through SetRegF; the clear masks are those drawn above.
    void SetSignFlag(bool on) { SetRegF(on ? f_ | flag::S : f_ & flag::kClearS); }
    void SetZeroFlag(bool on) { SetRegF(on ? f_ | flag::Z : f_ & flag::kClearZ); }
    void SetHalfCarryFlag(bool on) { SetRegF(on ? f_ | flag::H : f_ & flag::kClearH); }
    void SetSubtractFlag(bool on) { SetRegF(on ? f_ | flag::N : f_ & flag::kClearN); }
    void SetCarryFlag(bool on) { SetRegF(on ? f_ | flag::C : f_ & flag::kClearC); }
    // P/V as overflow; the letter under bit 2 then reads "V".
    void SetOverflowFlag(bool on) {
        SetRegF(on ? f_ | flag::PV : f_ & flag::kClearPV);
        setFPVLetter('V');
    }
    // P/V as parity of value AND FFH (even sets it); the letter then reads "P".
    void SetParityFlag(int32_t value) {
        SetRegF(EvenParity(value & 0xFF) ? f_ | flag::PV : f_ & flag::kClearPV);
        setFPVLetter('P');
    }
    void SetParityFlag() { SetParityFlag(a_); }

    // F as a run of the routines above leaves it, in one write: the view is
    // told of F once, and of the P/V letter when the word wrote P/V.
    void SetFlags(const FlagWord& word) { putFlags(word.value(), word.letter()); }
    // The same for an operation worked out in advance, byte by byte.
    void SetFlags(const FlagTable& table, int n) { putFlags(table[n].apply(f_), table.letter); }

    // EX AF,AF' exchanges the P/V letters of F and F' along with the registers.
    void ExchangePVLetters();
    void setFPVLetter(char letter) {
        fPVLetter_ = letter;
        notify(Reg::FPVLetter);
    }
    void setFtPVLetter(char letter) {
        ftPVLetter_ = letter;
        notify(Reg::FtPVLetter);
    }

    void setLamp(Lamp l, bool on) {
        lamps_ = on ? lamps_ | lampBit(l) : lamps_ & ~lampBit(l);
        if (RegisterView* v = view_.get()) [[unlikely]]
            v->LampChanged(l);
    }

    // Shows every register whose view includes a word read from RAM again:
    // F, A, B, D, H, IX, IY, SP in that order (B, D and H show the pairs).
    void CheckRegisterViews();

private:
    // F and, unless letter is 0, the P/V letter, each view told once.
    void putFlags(int f, char letter) {
        f_ = f;
        if (letter) fPVLetter_ = letter;
        if (RegisterView* v = view_.get()) [[unlikely]] {
            v->RegisterChanged(Reg::F);
            if (letter) v->RegisterChanged(Reg::FPVLetter);
        }
    }
    void notify(Reg reg) {
        if (RegisterView* v = view_.get()) [[unlikely]]
            v->RegisterChanged(reg);
    }
    static constexpr unsigned lampBit(Lamp l) { return 1u << static_cast<unsigned>(l); }

    Watched<RegisterView> view_;
    WatcherCount* watchers_ = nullptr;
    Watch intWatch_;  // held while intPending_
    bool intPending_ = false;
    int a_ = 0, f_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0, h_ = 0, l_ = 0;
    int at_ = 0, ft_ = 0, bt_ = 0, ct_ = 0, dt_ = 0, et_ = 0, ht_ = 0, lt_ = 0;
    int ix_ = 0, iy_ = 0, sp_ = 0;
    // PC and R are stored at their widths: the fetch moves both every
    // instruction, and the narrow stores need no masks.
    uint16_t pc_ = 0;
    int i_ = 0;
    uint8_t r_ = 0;
    bool iff1_ = false, iff2_ = false, imfa_ = false, imfb_ = false;
    char fPVLetter_ = 'V', ftPVLetter_ = 'V';
    unsigned lamps_ = 0;
};

// The two's-complement value of a byte or a word, for the overflow rules.
// Not reduced first: SignedByte(300) is 44.
constexpr int SignedByte(int value) {
    return value > 127 ? value - 256 : value;
}
constexpr int32_t SignedWord(int32_t value) {
    return value > 0x7FFF ? value - 65536 : value;
}

}  // namespace corvalis
