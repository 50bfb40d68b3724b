#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BusackListener.h"
#include "core/Watch.h"
#include "runcontrol/FetchClass.h"

namespace corvalis {

class Machine;
class RunView;

// The break-before items of the Registers window's Tools menu.
enum class BreakOption { IN, OUT, RAMWrite };

// The processor's clock and its external lines, as the Registers window's
// front panel drives them: the two-phase clock step, the run timer's state
// and the Speed slider's position, Single step, Reset, NMI, Bus Req, the
// break-before options and the interrupt latches. Plain state, no toolkit:
// the window owns the real timer and controls, follows this object through
// RunView and calls the methods below for the user's actions.
//
// An instruction takes two clock phases. The fetch phase vectors an NMI or
// interrupt accepted at the end of the last execute phase, decodes the
// instruction at PC, moves PC and R past it and tests the breakpoints and the
// break-before options; the execute phase runs it and then accepts a pending
// NMI or interrupt. Every phase ends with ClockTick(2) to every bus device.
//
// A phase runs to its end without letting window events run, so phases never
// nest: a tick or click that arrives meanwhile waits in the window system's
// queue until the phase is over. A call that would start a phase from inside
// one (only a view's callback could make it) is ignored.
class RunControl : public BusackListener {
public:
    // Speed positions: 0 is the fastest rate, kStopped stops the run.
    static constexpr int kStopped = 25;
    // Timer interval per Speed position, in milliseconds (position 0 runs at
    // the timer's shortest, 1 ms).
    static constexpr int kIntervalPerStep = 40;
    // Current Instruction's caption after power-on and Reset.
    static constexpr std::string_view kUnknownInstruction = "<Unknown>";

    explicit RunControl(Machine& machine);
    ~RunControl() override;
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // The Registers window attaches itself while it is loaded. With no view
    // the fetch phase does not build the instruction's text (CurrentInstruction
    // builds it on demand from the bytes that were fetched).
    void attachView(RunView* view);
    RunView* view() const { return view_; }

    // --- the clock -----------------------------------------------------------
    // One clock phase, fetch or execute as FetchPhase says. Runs whatever the
    // bus acknowledge says; the timer tick and Single step test it first.
    // Only a phase that is not quiet can call out, so only its long form
    // tests for a phase already running.
    void ClockStep() {
        if (fetchPhase_) {
            fetchStep();
        } else {
            executeStep();
        }
    }
    // Whether a clock phase is running: a view's callback can be inside one.
    bool InPhase() const { return inPhase_; }
    // Runs work at once, or when the running phase is over: a bus device
    // that closes from inside a phase leaves the frame's tables afterwards.
    void RunAfterPhase(std::function<void()> work);

    // --- the window's actions ------------------------------------------------
    // The Registers window's load (power-on): RegisterFormVisible set, every
    // register and latch of the register file 0, M1, HALT, INT and NMI lamps
    // off, the timer off at 1 ms, Speed 0, Single step disabled, the break-before
    // items unchecked, the placeholder shown, FetchPhase set, then the bus
    // acknowledge on. RAM, the port tables, INTPending and the NMI and
    // interrupt latches stay as they were.
    void PowerOn();
    // The window's unload: RegisterFormVisible cleared and the timer off.
    void Unload();
    // The user moved the Speed slider (0..25, clamped): stores it and applies it.
    void SetSpeed(int position);
    // One tick of the run timer; while an assembly runs (FrameState::
    // AssemblyRunning) it runs no phase, and the run goes on afterwards.
    // Single step, Bus Req, Reset, NMI and EnterPC do nothing meanwhile.
    void TimerTick();
    void SingleStep_Click();
    // Bus Req: finishes a fetched instruction, then grants the bus; or
    // releases it when it was granted. What it sets comes from the bus
    // acknowledge as it was at the click, so an unhandled opcode met in the
    // phase it runs leaves the bus granted.
    void BusRequest_Click();
    // Reset: the processor's registers and lines as after a reset; the
    // devices keep their registers and requests, but none stays under
    // service, and the chain is worked out again.
    void Reset_Click();
    void NMI_Click();
    // A break-before item's click: inverts its check mark.
    void ToggleBreakBefore(BreakOption option);
    // A new PC typed into the Registers window: PC set, the pending fetched
    // instruction dropped, and one fetch phase run at the new address.
    void EnterPC(int32_t value);

    // --- state the window shows ----------------------------------------------
    int Speed() const { return speed_; }
    bool TimerEnabled() const { return timerEnabled_; }
    int TimerInterval() const { return timerInterval_; }
    bool SingleStepEnabled() const { return singleStepEnabled_; }
    bool BreakBefore(BreakOption option) const { return watching_.has(optionBit(option)); }
    // Current Instruction's caption: the text of the last fetched instruction,
    // or the placeholder after power-on and Reset.
    const std::string& CurrentInstruction() const;

    // --- run-state latches ---------------------------------------------------
    bool FetchPhase() const { return fetchPhase_; }
    int32_t FetchedAddress() const { return fetchedAddress_; }
    int InstructionLength() const { return fetched_.length(); }
    bool INTAccepted() const { return watching_.has(kINTAccepted); }
    bool NMIPending() const { return watching_.has(kNMIPending); }
    bool NMIAccepted() const { return watching_.has(kNMIAccepted); }

    // SetBusack's effect on the run: granted switches the timer off and
    // disables Single step; released switches the timer back on (its interval
    // unchanged) unless Speed is at kStopped, where it enables Single step.
    void BusackChanged(bool granted) override;

private:
    static constexpr unsigned optionBit(BreakOption option) {
        return 1u << static_cast<unsigned>(option);
    }
    // The run control's reasons to watch (watching_): the break-before
    // options at their optionBit, then the view and the lines' latches.
    static constexpr unsigned kBreakOptions = 0b111;
    static constexpr unsigned kView = 1u << 3;
    static constexpr unsigned kNMIPending = 1u << 4;
    static constexpr unsigned kNMIAccepted = 1u << 5;
    static constexpr unsigned kINTAccepted = 1u << 6;

    // Whether a phase can take its short form: the machine has no watchers (no
    // view or device attached, no NMI or interrupt pending or accepted, no
    // break-before option set) and, for a fetch, no breakpoint is set.
    template <bool Fetch>
    bool quiet() const;
    void fetchStep();
    void loudFetchStep();
    void executeStep();
    void loudExecuteStep();
    void finishPhase();
    template <bool Quiet>
    bool fetchPhase();
    uint32_t fetchBytes(int32_t pc) const;
    FetchEntry fetchText(int32_t pc);
    void testBreaks();
#ifndef NDEBUG
    void checkWatchers() const;
    void checkQuiet() const;
    // The next quiet phase is recounted in full (see checkQuiet).
    void recountNext() const {
        quietPhases_ = 0;
    }
    // Quiet phases since the last long phase or recountNext.
    mutable unsigned quietPhases_ = 0;
#else
    void recountNext() const {}
#endif
    void vectorAccepted();
    void executePhase();
    void acceptLines();
    void vectorNMI();
    void vectorInterrupt();
    void pushPC();
    void leaveHalt();
    void endPhase();
    void runAfterPhase();
    void stop();
    void ApplySpeed();

    void setTimer(bool enabled, int interval);
    void setSingleStep(bool enabled, bool takeFocus = false);
    void setCaption(std::string_view text);

    Machine& m_;
    // The view, set only with its reason kView (attachView).
    RunView* view_ = nullptr;

    bool fetchPhase_ = true;
    int32_t fetchedAddress_ = 0;
    // The last fetched instruction's length, rule and first word. Its first
    // word is EI exactly when Current Instruction reads "EI": the interrupt is
    // not accepted at the end of that execute phase. Unknown after power-on
    // and Reset, as the caption.
    FetchEntry fetched_;
    bool inPhase_ = false;
    // What the run control holds that reaches outside the machine, which
    // makes it one of the machine's watchers while any is set: its view, an
    // NMI waiting or accepted, an accepted interrupt, a break-before option.
    // It changes only through set, which registers the run control again.
    WatchReasons watching_;
    std::vector<std::function<void()>> afterPhase_;

    int speed_ = 0;
    bool timerEnabled_ = false;
    int timerInterval_ = 1;
    bool singleStepEnabled_ = false;

    // Current Instruction's caption. With no view attached the fetch leaves it
    // stale and keeps the fetched bytes; CurrentInstruction decodes them then.
    mutable std::string caption_;
    mutable bool captionStale_ = false;
    // The four bytes from FetchedAddress in memory order, the first in the low byte.
    uint32_t fetchedBytes_ = 0;
    // The fetch's own instruction text, which no listing ever writes.
    std::string InstructionText;
};

}  // namespace corvalis
