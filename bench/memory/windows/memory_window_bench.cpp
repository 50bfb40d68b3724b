// What a running program costs the Memory window per RAM write on its page:
// the redraw through the machine's refresh, and the paint that follows it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <cstdlib>
#include <memory>

#include "core/Machine.h"
#include "frame/MainForm.h"
#include "memory/windows/Memory.h"
#include "memory/windows/MemoryEditorView.h"

namespace {

using namespace corvalis;

QApplication& app() {
    static int argc = 1;
    static char name[] = "memory_window_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication instance(argc, argv);
    return instance;
}

struct Window {
    Machine machine;
    std::unique_ptr<MainForm> frame;
    Memory* memory;
    explicit Window(int lines) {
        app();
        frame = std::make_unique<MainForm>(machine);
        frame->resize(1400, 1200);
        frame->show();
        memory = Memory::Show(*frame);
        auto* sub = qobject_cast<QMdiSubWindow*>(memory->parentWidget());
        sub->resize(sub->width(), sub->height() - memory->editor()->height() +
                                      lines * memory->editor()->LineHeight() + 30);
        QCoreApplication::processEvents();
    }
};

// A write on the page: the refresh rebuilds the page and schedules a paint.
void RedrawOnWrite(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    int32_t value = 0;
    for (auto _ : state) {
        w.machine.ram.poke(0x0010, ++value);
        w.machine.DoRedrawMemoryEditor(0x0010);
    }
    state.counters["PageLines"] = w.memory->PageLines();
}
BENCHMARK(RedrawOnWrite)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

// A running program's write and the paint that follows, as the event loop
// runs it: only the changed line is painted again.
void WriteAndPaint(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    int32_t value = 0;
    for (auto _ : state) {
        w.machine.ram.poke(0x0010, ++value);
        w.machine.DoRedrawMemoryEditor(0x0010);
        QCoreApplication::processEvents();
    }
    state.counters["PageLines"] = w.memory->PageLines();
}
BENCHMARK(WriteAndPaint)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

// The paint itself, of the whole page, into an image of the view's size.
void PaintPage(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    QWidget* viewport = w.memory->editor()->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        w.memory->RedrawMemoryEditor();
        viewport->render(&image);
        benchmark::ClobberMemory();
    }
    state.counters["PageLines"] = w.memory->PageLines();
}
BENCHMARK(PaintPage)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
