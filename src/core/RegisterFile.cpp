/*
 * Reads and writes registers chosen by a Reg value, and handles two operations that touch several
 * registers. Reading takes the fields directly, while setValue goes through each register's own
 * setter, so masking and the notice to the attached view happen just as for a direct write.
 * CheckRegisterViews relies on those same setters to make the view look again.
 */
#include "core/RegisterFile.h"

#include <utility>

namespace corvalis {

int RegisterFile::value(Reg reg) const {
    switch (reg) {
        case Reg::A: return a_;
        case Reg::F: return f_;
        case Reg::B: return b_;
        case Reg::C: return c_;
        case Reg::D: return d_;
        case Reg::E: return e_;
        case Reg::H: return h_;
        case Reg::L: return l_;
        case Reg::At: return at_;
        case Reg::Ft: return ft_;
        case Reg::Bt: return bt_;
        case Reg::Ct: return ct_;
        case Reg::Dt: return dt_;
        case Reg::Et: return et_;
        case Reg::Ht: return ht_;
        case Reg::Lt: return lt_;
        case Reg::IX: return ix_;
        case Reg::IY: return iy_;
        case Reg::SP: return sp_;
        case Reg::PC: return pc_;
        case Reg::I: return i_;
        case Reg::R: return r_;
        case Reg::IFF1: return iff1_;
        case Reg::IFF2: return iff2_;
        case Reg::IMFa: return imfa_;
        case Reg::IMFb: return imfb_;
        case Reg::FPVLetter: return fPVLetter_;
        case Reg::FtPVLetter: return ftPVLetter_;
    }
    // Reached only by a Reg that matches no enumerator, such as one cast from an integer.
    return 0;
}

// Out-of-range values are reduced by the setter: setValue(Reg::B, 0x1FF) stores FFH. A Reg that
// matches no case writes nothing.
void RegisterFile::setValue(Reg reg, int32_t v) {
    switch (reg) {
        case Reg::A: SetRegA(v); break;
        case Reg::F: SetRegF(v); break;
        case Reg::B: SetRegB(v); break;
        case Reg::C: SetRegC(v); break;
        case Reg::D: SetRegD(v); break;
        case Reg::E: SetRegE(v); break;
        case Reg::H: SetRegH(v); break;
        case Reg::L: SetRegL(v); break;
        case Reg::At: SetRegAt(v); break;
        case Reg::Ft: SetRegFt(v); break;
        case Reg::Bt: SetRegBt(v); break;
        case Reg::Ct: SetRegCt(v); break;
        case Reg::Dt: SetRegDt(v); break;
        case Reg::Et: SetRegEt(v); break;
        case Reg::Ht: SetRegHt(v); break;
        case Reg::Lt: SetRegLt(v); break;
        case Reg::IX: SetRegIX(v); break;
        case Reg::IY: SetRegIY(v); break;
        case Reg::SP: SetRegSP(v); break;
        case Reg::PC: SetRegPC(v); break;
        case Reg::I: SetRegI(v); break;
        case Reg::R: SetRegR(v); break;
        // The whole value is tested, not its low byte, so 0x100 also sets a latch.
        case Reg::IFF1: SetIFF1(v != 0); break;
        case Reg::IFF2: SetIFF2(v != 0); break;
        case Reg::IMFa: SetIMFa(v != 0); break;
        case Reg::IMFb: SetIMFb(v != 0); break;
        case Reg::FPVLetter: setFPVLetter(static_cast<char>(v)); break;
        case Reg::FtPVLetter: setFtPVLetter(static_cast<char>(v)); break;
    }
}

void RegisterFile::ExchangePVLetters() {
    // Both letters are exchanged before the first notice, so a view that reads the two of them on
    // either call finds the new pair.
    std::swap(fPVLetter_, ftPVLetter_);
    notify(Reg::FPVLetter);
    notify(Reg::FtPVLetter);
}

void RegisterFile::CheckRegisterViews() {
    if (!view_.get()) return;
    // Each register is written back with its own, already masked value: the state stays the same
    // and only the notice counts.
    SetRegF(f_);
    SetRegA(a_);
    SetRegB(b_);
    SetRegD(d_);
    SetRegH(h_);
    SetRegIX(ix_);
    SetRegIY(iy_);
    SetRegSP(sp_);
}

}  // namespace corvalis
