#include "runcontrol/RunControl.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "core/Executors.h"
#include "core/Machine.h"
#include "decoder/Decoder.h"
#include "decoder/InstructionBytes.h"
#include "runcontrol/FetchTable.h"
#include "runcontrol/RunView.h"

namespace corvalis {

RunControl::RunControl(Machine& machine)
    : m_(machine), watching_(machine.frame.watcherCount()), caption_(kUnknownInstruction) {
    static_assert((optionBit(BreakOption::IN) | optionBit(BreakOption::OUT) |
                   optionBit(BreakOption::RAMWrite)) == kBreakOptions,
                  "the break-before options are the low bits of the reasons to watch");
}

RunControl::~RunControl() = default;

void RunControl::attachView(RunView* view) {
    view_ = view;
    watching_.set(kView, view != nullptr);
}

// Every view counts, the Memory window's too, so that nothing outside the
// machine runs during a quiet phase. No work waits between phases: only a
// phase that is not quiet can leave it, and that phase runs it at its end.
// The register view is among the watchers and is tested once more (see
// bench/runcontrol/zexdoc_bench.cpp). A breakpoint sends only the fetch to its long form.
template <bool Fetch>
[[gnu::always_inline]] inline bool RunControl::quiet() const {
    const bool breaks = Fetch && m_.frame.breakPoints.count() != 0;
    return m_.frame.Watchers() == 0 && !breaks && !m_.regs.view();
}

#ifndef NDEBUG
// What a phase can reach beyond the processor and RAM, counted from the
// state itself: it must be what the registrations count, or something
// attached without its Watch would let phases run quiet past it.
void RunControl::checkWatchers() const {
    const FrameState& frame = m_.frame;
    int reached = static_cast<int>(frame.Components.size());
    for (int k = 0; k < FrameState::kPortEntries; ++k) reached += frame.OUTPorts(k) != nullptr;
    for (int k = 0; k < FrameState::kPrioritySlots; ++k) reached += frame.Priority(k) != nullptr;
    reached += m_.regs.view() != nullptr;
    reached += m_.regs.INTPending();
    reached += m_.memoryView() != nullptr;
    reached += m_.busackListener() != nullptr && m_.busackListener() != this;
    assert(watching_.has(kView) == (view_ != nullptr) && "the view is attached without its reason");
    reached += watching_.get() != 0;
    assert(reached == frame.Watchers() && "a watcher is attached without its Watch");
}

// A quiet phase runs while nothing is registered, so the recount must find
// nothing there too, or a registration forgotten while nothing else watches
// would let every phase run quiet past it. The recount costs many times a
// debug build's phase, so a run of quiet fetches is recounted at its 1st,
// 2nd, 4th ... 1024th fetch and then at every 1024th: a run starts again at
// every long phase and at every phase a user's action or the run timer
// starts (recountNext), so each of those is recounted, and a long run
// catches a forgotten registration within 1024 instructions.
void RunControl::checkQuiet() const {
    const unsigned n = ++quietPhases_;
    if ((n & (n - 1)) == 0 || (n & 1023) == 0) checkWatchers();
}
#endif

// --- the clock ---------------------------------------------------------------

// The fetch phase runs once an instruction, in one of two forms from this
// code: the quiet form (Quiet true), with no watcher, no breakpoint and
// nothing accepted, in line in fetchStep, and the general form for
// everything else. Break-before options and breakpoints are tested with one
// branch: the answer says whether testBreaks must run before the phase ends.
template <bool Quiet>
[[gnu::always_inline]] inline bool RunControl::fetchPhase() {
    RegisterFile& r = m_.regs;
    if (!Quiet && watching_.has(kNMIAccepted | kINTAccepted)) vectorAccepted();
    const int32_t pc = r.PC();
    const uint32_t bytes = fetchBytes(pc);
    const FetchEntry e = !Quiet && view_ ? fetchText(pc) : FetchTable::Lookup(bytes);
    if (e.m1()) [[likely]] {
        r.setLamp(Lamp::M1, true);
    }
    if (e.advance()) [[likely]] {
        r.SetRegR(r.R() + 1);
        r.SetRegPC(pc + e.length());
    }
    // After the setters (see bench/runcontrol/zexdoc_bench.cpp).
    fetched_ = e;
    fetchedAddress_ = pc;
    fetchedBytes_ = bytes;
    if (Quiet || !view_) captionStale_ = true;
    return ((e.stops() & watching_.get() & kBreakOptions) | m_.frame.breakPoints.count()) != 0;
}

// A break-before option that the instruction meets, or a breakpoint on one
// of its bytes, stops the run before it executes.
[[gnu::noinline]] void RunControl::testBreaks() {
    if (fetched_.stops() & watching_.get() & kBreakOptions) stop();
    BreakPointList& breakPoints = m_.frame.breakPoints;
    if (breakPoints.count() != 0 &&
        breakPoints.CheckBreakPoint(fetchedAddress_, fetched_.length())) {
        stop();
    }
}

// Nothing can call back into a quiet fetch and it has no end-of-phase work,
// so it is never marked as a phase; everything else goes to the general form.
void RunControl::fetchStep() {
    if (!quiet<true>()) [[unlikely]] {
        loudFetchStep();
        return;
    }
#ifndef NDEBUG
    checkQuiet();
#endif
    fetchPhase<true>();  // no break-before option set, no breakpoint
    fetchPhase_ = false;
}

// The general fetch: vectors what was accepted, builds the text for a view,
// tests the breaks and ends as every phase does.
[[gnu::noinline]] void RunControl::loudFetchStep() {
    if (inPhase_) return;
#ifndef NDEBUG
    checkWatchers();
    recountNext();
#endif
    inPhase_ = true;
    if (fetchPhase<false>()) testBreaks();
    fetchPhase_ = false;
    finishPhase();
}

// The four bytes from pc in memory order, the first in the low byte, kept for
// the caption: without a view it is built from them only when someone asks
// for it. Away from the end of RAM they are one load, which gives that order
// only on a little-endian host.
[[gnu::always_inline]] inline uint32_t RunControl::fetchBytes(int32_t pc) const {
    static_assert(std::endian::native == std::endian::little,
                  "the fetch reads the four bytes from pc as one little-endian word");
    const RAMStore& ram = m_.ram;
    uint32_t bytes;
    if (pc <= RAMStore::kSize - 4) [[likely]] {
        std::memcpy(&bytes, ram.bytes().data() + static_cast<uint32_t>(pc), 4);
    } else {
        bytes = static_cast<uint32_t>(ram.RAM(pc) | ram.RAM(pc + 1) << 8 | ram.RAM(pc + 2) << 16 |
                                      ram.RAM(pc + 3) << 24);
    }
    return bytes;
}

// With a view the text is built, shown, and read as the shape.
[[gnu::noinline]] FetchEntry RunControl::fetchText(int32_t pc) {
    InstructionShape shape;
    shape.length =
        static_cast<uint8_t>(DisassembleInstruction(m_.ram, pc, TextStyle::Short, InstructionText));
    shape.mnemonic = MnemonicOfText(InstructionText);
    shape.hasParenComma = InstructionText.find("),") != std::string::npos;
    shape.hasParen = InstructionText.find('(') != std::string::npos;
    setCaption(InstructionText);
    return FetchEntryOf(shape);
}

// An accepted interrupt is vectored even when its request has been withdrawn
// since: the acknowledge cycle runs, and no device answers it.
[[gnu::noinline]] void RunControl::vectorAccepted() {
    if (watching_.has(kNMIPending) && watching_.has(kNMIAccepted)) vectorNMI();
    if (watching_.has(kINTAccepted)) vectorInterrupt();
}

[[gnu::always_inline]] inline void RunControl::executePhase() {
    RegisterFile& r = m_.regs;
    r.setLamp(Lamp::M1, false);
    ExecuteInstruction(m_, fetchedAddress_);
    fetchPhase_ = true;
    if (watching_.has(kNMIPending) | r.INTPending()) [[unlikely]] {
        acceptLines();
    }
}

[[gnu::noinline]] void RunControl::acceptLines() {
    RegisterFile& r = m_.regs;
    if (watching_.has(kNMIPending) && !watching_.has(kNMIAccepted)) {
        r.SetIFF1(false);
        watching_.set(kNMIAccepted, true);
        r.setLamp(Lamp::NMI, true);
        leaveHalt();
    }
    // Accepting an interrupt clears both latches, as the chip does; the NMI
    // above has just cleared IFF1, so the two are never accepted together.
    // The caption reading "EI" keeps the interrupt off until the instruction
    // after EI has run.
    if (fetched_.mnemonic() != Mnemonic::EI && r.IFF1() && r.INTPending() &&
        !watching_.has(kINTAccepted)) {
        r.SetIFF1(false);
        r.SetIFF2(false);
        watching_.set(kINTAccepted, true);
        r.setLamp(Lamp::INT, true);
        leaveHalt();
    }
}

// A quiet execute phase ends where its executor ends: the executor is its
// last call, and with no device, view or line to serve there is nothing to
// do after it (no executor can attach one, raise a line or leave work).
void RunControl::executeStep() {
    if (!quiet<false>()) [[unlikely]] {
        loudExecuteStep();
        return;
    }
    m_.regs.setLamp(Lamp::M1, false);
    fetchPhase_ = true;
    ExecuteInstruction(m_, fetchedAddress_);
}

[[gnu::noinline]] void RunControl::loudExecuteStep() {
    if (inPhase_) return;
#ifndef NDEBUG
    checkWatchers();
    recountNext();
#endif
    inPhase_ = true;
    executePhase();
    finishPhase();
}

// With no device open and no work waiting, a phase ends by testing two lists.
[[gnu::always_inline]] inline void RunControl::finishPhase() {
    if (m_.frame.Components.size() != 0 || !afterPhase_.empty()) [[unlikely]] {
        endPhase();
        return;
    }
    inPhase_ = false;
}

// Every phase ends with ClockTick(2) to every device, in the order of adding;
// work left for after the phase runs once the phase is over.
[[gnu::noinline]] void RunControl::endPhase() {
    for (const auto& entry : m_.frame.Components) entry.device->ClockTick(2);
    inPhase_ = false;
    if (!afterPhase_.empty()) runAfterPhase();
}

void RunControl::RunAfterPhase(std::function<void()> work) {
    if (inPhase_) {
        afterPhase_.push_back(std::move(work));
    } else {
        work();
    }
}

void RunControl::runAfterPhase() {
    std::vector<std::function<void()>> work;
    work.swap(afterPhase_);
    for (auto& w : work) w();
}

// An accepted NMI or interrupt ends the halt state. The HALT executor leaves
// PC on the HALT; the chip's PC is past it by then, so that is what the push
// saves and where an "EI / HALT" wait goes on once the handler returns.
void RunControl::leaveHalt() {
    RegisterFile& r = m_.regs;
    r.setLamp(Lamp::Halt, false);
    if (fetched_.mnemonic() == Mnemonic::HALT && r.PC() == (fetchedAddress_ & 0xFFFF)) {
        r.SetRegPC(fetchedAddress_ + fetched_.length());
    }
}

void RunControl::pushPC() {
    RegisterFile& r = m_.regs;
    r.SetRegSP(r.SP() - 2);
    int32_t address = r.SP();
    m_.ram.SetRAM(address, r.PC() & 0xFF);
    int32_t high = r.SP() + 1;
    m_.ram.SetRAM(high, r.PC() >> 8);
    m_.DoRedrawMemoryEditor(address);
}

void RunControl::vectorNMI() {
    pushPC();
    m_.regs.SetRegPC(0x0066);
    watching_.set(kNMIPending | kNMIAccepted, false);
}

// The interrupt acknowledge cycle goes to the first device in the daisy chain
// that requests with its IEI high, in every mode, so the device goes under
// service until RETI; only mode 2 uses the byte it puts on the bus. A device
// whose IEI is low does not answer; with none left to answer the bus floats
// and reads FFH.
void RunControl::vectorInterrupt() {
    RegisterFile& r = m_.regs;
    BusDevice* device = m_.InterruptingDevice();
    if (r.IMFa()) pushPC();
    const int vector = device ? device->DeviceVector() & 0xFF : 0xFF;
    if (r.IMFa()) {
        r.SetRegPC(r.IMFb() ? m_.ram.word(r.I() * 256 + vector) : 0x0038);
    }
    r.SetINTPending(false);
    watching_.set(kINTAccepted, false);
}

void RunControl::stop() {
    speed_ = kStopped;
    if (view_) view_->SpeedChanged();
    ApplySpeed();
}

void RunControl::ApplySpeed() {
    if (speed_ == kStopped) {
        setTimer(false, timerInterval_);
        if (!m_.Busack()) setSingleStep(true, true);
        return;
    }
    setTimer(true, std::max(1, kIntervalPerStep * speed_));
    setSingleStep(false);
}

// --- the window's actions ----------------------------------------------------

void RunControl::PowerOn() {
    RegisterFile& r = m_.regs;
    m_.frame.RegisterFormVisible = true;
    for (Lamp lamp : {Lamp::M1, Lamp::Halt, Lamp::INT, Lamp::NMI}) r.setLamp(lamp, false);
    setTimer(false, 1);
    setCaption(kUnknownInstruction);
    fetched_ = fetched_.withMnemonic(Mnemonic::Unknown);
    for (Reg reg :
         {Reg::PC, Reg::R,  Reg::I,  Reg::A,  Reg::F,    Reg::B,    Reg::C,    Reg::D,   Reg::E,
          Reg::H,  Reg::L,  Reg::At, Reg::Ft, Reg::Bt,   Reg::Ct,   Reg::Dt,   Reg::Et,  Reg::Ht,
          Reg::Lt, Reg::IX, Reg::IY, Reg::SP, Reg::IFF1, Reg::IFF2, Reg::IMFa, Reg::IMFb}) {
        r.setValue(reg, 0);
    }
    speed_ = 0;
    if (view_) view_->SpeedChanged();
    watching_.set(kBreakOptions, false);
    if (view_) view_->BreakBeforeChanged();
    setSingleStep(false);
    fetchPhase_ = true;
    m_.SetBusack(true);
}

void RunControl::Unload() {
    m_.frame.RegisterFormVisible = false;
    setTimer(false, timerInterval_);
}

void RunControl::SetSpeed(int position) {
    speed_ = std::clamp(position, 0, kStopped);
    ApplySpeed();
}

void RunControl::TimerTick() {
    if (!m_.frame.RegisterFormVisible) {
        setTimer(false, timerInterval_);
        return;
    }
    // A run waits while an assembly writes RAM and goes on after it.
    if (m_.Busack() || m_.frame.AssemblyRunning()) return;
    recountNext();
    ClockStep();
}

// A disabled button takes no click; the test keeps a stray call from running
// a phase while the bus is granted. No action of the front panel runs while an
// assembly writes RAM: whatever reaches one then is refused.
void RunControl::SingleStep_Click() {
    if (!singleStepEnabled_ || m_.frame.AssemblyRunning()) return;
    recountNext();
    ClockStep();
}

void RunControl::BusRequest_Click() {
    if (inPhase_ || m_.frame.AssemblyRunning()) return;
    const bool granted = m_.Busack();
    if (!granted) {
        setSingleStep(false);
    } else if (speed_ == kStopped) {
        setSingleStep(true);
    }
    if (!granted && !fetchPhase_) {
        recountNext();
        ClockStep();
    }
    m_.SetBusack(!granted);
}

void RunControl::Reset_Click() {
    if (m_.frame.AssemblyRunning()) return;
    RegisterFile& r = m_.regs;
    setCaption(kUnknownInstruction);
    fetched_ = fetched_.withMnemonic(Mnemonic::Unknown);
    r.SetRegPC(0);
    r.SetRegR(0);
    r.SetRegI(0);
    r.SetIFF1(false);
    r.SetIFF2(false);
    r.SetIMFa(false);
    r.SetIMFb(false);
    fetchPhase_ = true;
    m_.SetBusack(false);
    r.setLamp(Lamp::M1, false);
    if (speed_ != kStopped) {
        setTimer(true, timerInterval_);
    } else {
        setSingleStep(true);
    }
    for (Lamp lamp : {Lamp::INT, Lamp::NMI, Lamp::Halt}) r.setLamp(lamp, false);
    r.SetINTPending(false);
    watching_.set(kINTAccepted | kNMIPending | kNMIAccepted, false);
    m_.EndEveryService();
}

void RunControl::NMI_Click() {
    if (m_.frame.AssemblyRunning()) return;
    m_.regs.setLamp(Lamp::NMI, true);
    watching_.set(kNMIPending, true);
}

void RunControl::ToggleBreakBefore(BreakOption option) {
    watching_.set(optionBit(option), !watching_.has(optionBit(option)));
    if (view_) view_->BreakBeforeChanged();
}

void RunControl::EnterPC(int32_t value) {
    if (inPhase_ || m_.frame.AssemblyRunning()) return;
    m_.regs.SetRegPC(value);
    fetchPhase_ = true;
    recountNext();
    ClockStep();
}

void RunControl::BusackChanged(bool granted) {
    if (granted) {
        setTimer(false, timerInterval_);
        setSingleStep(false);
    } else if (speed_ != kStopped) {
        setTimer(true, timerInterval_);
    } else {
        setSingleStep(true);
    }
}

// --- shown state -------------------------------------------------------------

const std::string& RunControl::CurrentInstruction() const {
    if (captionStale_) {
        DisassembleInstruction(InstructionBytes::FromWord(fetchedAddress_, fetchedBytes_),
                               TextStyle::Short, caption_);
        captionStale_ = false;
    }
    return caption_;
}

void RunControl::setTimer(bool enabled, int interval) {
    timerEnabled_ = enabled;
    timerInterval_ = interval;
    if (view_) view_->TimerChanged();
}

void RunControl::setSingleStep(bool enabled, bool takeFocus) {
    singleStepEnabled_ = enabled;
    if (view_) view_->SingleStepChanged(takeFocus);
}

void RunControl::setCaption(std::string_view text) {
    caption_ = text;
    captionStale_ = false;
    if (view_) view_->CurrentInstructionChanged();
}

}  // namespace corvalis
