#pragma once

namespace corvalis {

// What the Registers window implements to follow the run control: the run
// timer, the Single step button, the Speed slider, the Current Instruction
// label and the break-before menu items. Each call says which of them to read
// again from RunControl; the status LEDs go through RegisterView::LampChanged.
// Calls come from inside the run control's methods, on the window thread; a
// view must not start a clock phase from inside one of them (such a call is
// ignored, see RunControl::ClockStep).
class RunView {
public:
    virtual ~RunView() = default;
    // The timer was switched on or off or given a new interval
    // (RunControl::TimerEnabled, TimerInterval).
    virtual void TimerChanged() = 0;
    // Single step was enabled or disabled (RunControl::SingleStepEnabled).
    // takeFocus: a stop asks for the button to come to the front and take the focus.
    virtual void SingleStepChanged(bool takeFocus) = 0;
    // The run control moved the Speed slider itself (a stop, power-on).
    virtual void SpeedChanged() = 0;
    // The Current Instruction label's caption (RunControl::CurrentInstruction).
    virtual void CurrentInstructionChanged() = 0;
    // A break-before item's check mark (RunControl::BreakBefore).
    virtual void BreakBeforeChanged() = 0;
};

}  // namespace corvalis
