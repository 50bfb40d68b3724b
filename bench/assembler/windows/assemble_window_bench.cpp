// Tools > Assemble of a generated program of 20,000 statements in a source
// window, offscreen, until the listing window holds the listing and has
// painted it; pasmo's whole process on the same program runs in the same
// program (LargeProgram.h), and "x pasmo" is the Assemble's time over
// pasmo's. Timed twice: the first Assemble, which opens the listing window
// (closed again before each run), and an Assemble again with the window
// open, as it stays for a user who assembles again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "../LargeProgram.h"
#include "OffscreenFrame.h"
#include "assembler/windows/frmAssemblerOutput.h"
#include "assembler/windows/frmAssemblerSource.h"
#include "frame/MainForm.h"

namespace corvalis {
namespace {

// One source window holding the generated program.
struct Setup : bench::OffscreenFrame {
    Setup() : OffscreenFrame("assemble_window_bench") {
        frame->mnuNewAssemblerSource_Click();
        source = qobject_cast<frmAssemblerSource*>(frame->mdiArea()->activeSubWindow()->widget());
        source->mnuOpen_Click();
        QCoreApplication::processEvents();
    }
    frmAssemblerSource* source = nullptr;
};

Setup& setup() {
    static Setup s;
    return s;
}

// The listing window's text control, through its object name.
QPlainTextEdit* listingText(const MainForm& frame) {
    frmAssemblerOutput* window = frmAssemblerOutput::Loaded(frame);
    return window ? window->findChild<QPlainTextEdit*>("ObjectText") : nullptr;
}

void closeListingWindow(const MainForm& frame) {
    if (frmAssemblerOutput* window = frmAssemblerOutput::Loaded(frame)) {
        window->mnuClose_Click();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void assembleIntoListingWindow(benchmark::State& state, bool opening) {
    Setup& s = setup();
    const std::size_t lines = bench::LineCount(bench::LargeProgram());
    double seconds = 0;
    if (!opening) s.source->mnuAssemble_Click();
    for (auto _ : state) {
        if (opening) {
            state.PauseTiming();
            closeListingWindow(*s.frame);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        s.source->mnuAssemble_Click();
        QCoreApplication::processEvents();
        QPlainTextEdit* text = listingText(*s.frame);
        if (text) text->viewport()->repaint();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // The status line, the symbol table and a listing line per source line.
        const bool whole =
            text && static_cast<std::size_t>(text->blockCount()) > lines &&
            text->document()->findBlockByNumber(1).text().contains("ASSEMBLY SUCCESSFUL");
        if (!whole) {
            state.SkipWithError("the listing window does not hold the listing");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
    bench::ReportAgainstPasmo(state, seconds);
}

void BM_AssembleOpeningListingWindow(benchmark::State& state) {
    assembleIntoListingWindow(state, true);
}
BENCHMARK(BM_AssembleOpeningListingWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AssembleIntoOpenListingWindow(benchmark::State& state) {
    assembleIntoListingWindow(state, false);
}
BENCHMARK(BM_AssembleIntoOpenListingWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvalis
