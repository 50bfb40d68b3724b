// One clock phase with the Registers window open and its views attached, on
// the offscreen platform. At the fastest speed the run timer asks for 1000
// phases a second, so a phase must stay well under a millisecond, painting
// included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <cstdlib>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "frame/MainForm.h"
#include "runcontrol/windows/frmRegisters.h"

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "registers_window_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication instance(argc, argv);
    return instance;
}

// A loop that keeps the views busy: the pair, the memory word under HL and
// the RAM refresh after each store, every fourth instruction.
//   0000 LD   HL,8000H
//   0003 INC  (HL)
//   0004 INC  HL
//   0005 DEC  B
//   0006 JR   0003H
constexpr uint8_t kProgram[] = {0x21, 0x00, 0x80, 0x34, 0x23, 0x05, 0x18, 0xFB};

struct Panel {
    corvalis::Machine machine;
    corvalis::MainForm frame{machine};
    corvalis::frmRegisters* window = nullptr;

    Panel() {
        corvalis::InstallWindows(frame);
        frame.show();
        frame.mnuRegisters_Click();
        window = frame.findChild<corvalis::frmRegisters*>();
        for (int k = 0; k < static_cast<int>(sizeof kProgram); ++k)
            machine.ram.poke(k, kProgram[k]);
        // Stopped, bus released: phases run only when the benchmark asks.
        window->findChild<QSlider*>("Speed")->setValue(25);
        window->findChild<QPushButton*>("Reset")->click();
        QCoreApplication::processEvents();
    }
};

void ClockPhaseWithViews(benchmark::State& state) {
    app();
    Panel panel;
    for (auto _ : state) panel.machine.run.ClockStep();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClockPhaseWithViews)->Unit(benchmark::kMicrosecond);

// The same, with the pending paints done after every phase, as the event
// loop does between timer ticks: only the labels and LEDs that changed.
void ClockPhaseAndRepaint(benchmark::State& state) {
    app();
    Panel panel;
    for (auto _ : state) {
        panel.machine.run.ClockStep();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClockPhaseAndRepaint)->Unit(benchmark::kMicrosecond);

// The machine alone, for comparison: no window, no views.
void ClockPhaseWithoutWindow(benchmark::State& state) {
    corvalis::Machine machine;
    for (int k = 0; k < static_cast<int>(sizeof kProgram); ++k) machine.ram.poke(k, kProgram[k]);
    machine.run.Reset_Click();
    machine.run.SetSpeed(25);
    for (auto _ : state) machine.run.ClockStep();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClockPhaseWithoutWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
