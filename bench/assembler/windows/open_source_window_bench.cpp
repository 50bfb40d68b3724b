// File > Open of a generated program of 20,000 statements in a new source
// window, offscreen, until the window has painted the file with its first
// line at the top; pasmo's whole process on the same file runs in the same
// program (LargeProgram.h), and "x pasmo" is the Open's time over pasmo's.
#include <benchmark/benchmark.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "../LargeProgram.h"
#include "OffscreenFrame.h"
#include "assembler/windows/frmAssemblerSource.h"
#include "frame/MainForm.h"

namespace corvalis {
namespace {

// The open box always chooses the generated file.
struct Setup : bench::OffscreenFrame {
    Setup() : OffscreenFrame("open_source_window_bench") {}
};

Setup& setup() {
    static Setup s;
    return s;
}

frmAssemblerSource* newSourceWindow(MainForm& frame) {
    frame.mnuNewAssemblerSource_Click();
    QCoreApplication::processEvents();
    return qobject_cast<frmAssemblerSource*>(frame.mdiArea()->activeSubWindow()->widget());
}

void closeWindow(frmAssemblerSource* window) {
    qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lets the window's pending layout and paint events run, then paints the
// editor's visible part once more, so the time holds at least one paint.
void showNow(QPlainTextEdit* editor) {
    QCoreApplication::processEvents();
    editor->viewport()->repaint();
}

void BM_OpenInNewSourceWindow(benchmark::State& state) {
    Setup& s = setup();
    const std::size_t lines = bench::LineCount(bench::LargeProgram());
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frmAssemblerSource* window = newSourceWindow(*s.frame);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        window->mnuOpen_Click();
        showNow(window->editor());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        QPlainTextEdit* editor = window->editor();
        const bool whole = static_cast<std::size_t>(editor->blockCount()) >= lines;
        const bool atTop =
            editor->verticalScrollBar()->value() == 0 && editor->textCursor().position() == 0;
        closeWindow(window);
        if (!whole || !atTop) {
            state.SkipWithError(whole ? "the file did not open at its first line"
                                      : "the window does not hold the whole file");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
    bench::ReportAgainstPasmo(state, seconds);
}
BENCHMARK(BM_OpenInNewSourceWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvalis
