/*
 * Checks the assembler's listing window inside a real main frame: loading a listing, toggling
 * breakpoints from its lines, saving, printing, searching and reopening. The fixture puts
 * recorders in place of the file dialog, the not-found notice and the error report, so that no
 * user is needed, then opens the window with kListing. Tests place the caret by line number,
 * mostly call the menu handlers directly, and read the outcome from the text, the machine's
 * breakpoints or the recorders. The last two tests go through ListingWindowView, which opens the
 * window on its first write.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "assembler/windows/ListingWindowView.h"
#include "assembler/windows/frmAssemblerOutput.h"
#include "assembler/windows/frmLimitDialog.h"
#include "core/Machine.h"
#include "find/windows/frmFind.h"
#include "find/windows/frmFindNotFound.h"
#include "frame/CommonDialog.h"
#include "frame/MainForm.h"
#include "support/FakeViews.h"
#include "support/PrintedText.h"
#include "widgets/BusyCursor.h"

namespace corvalis {
namespace {

// A listing as an assembly leaves it: a first empty line, the status line,
// the symbol rows, two empty lines, then one line per source line.
const char* const kListing =
    "\n"
    "   *** ASSEMBLY SUCCESSFUL ***\n"
    "\n"
    "C000 LOOP           C003 START          \n"
    "\n"
    "\n"
    "C000  3E 05       START:       LD   A,05H\n"
    "; a comment line\n"
    "C002  00                       NOP\n"
    "\n"
    "0100  C3 00 C0                 JP   C000H\n";

// Line numbers in these tests count from 0 in kListing: 1 is the status line, 3 the symbol row, 6,
// 8 and 10 the statements at C000H, C002H and 0100H, 7 the comment, and 5 and 9 are empty.
class ListingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        frmFindNotFound::SetShowHook([this] { ++notFound; });
        // Stands in for the file dialog: records the filters offered and answers with chosenFile,
        // where an empty one means the user cancelled.
        CommonDialog::SetPresenter(
            [this](const CommonDialog::Request& r) -> std::optional<QString> {
                filters << r.nameFilters;
                return chosenFile;
            });
        frame.show();
        window = frmAssemblerOutput::Show(frame, find);
        window->setErrorReport([this](const QString&, const QString& m) { errors << m; });
        window->setListing(kListing);
    }
    void TearDown() override {
        // The hooks are static and hold this fixture, so they must go before it does. The views a
        // test attaches are locals of its body and have ended by now, so the machine must not keep
        // pointing at them.
        frmFindNotFound::SetShowHook(nullptr);
        CommonDialog::SetPresenter(nullptr);
        machine.attachMemoryView(nullptr);
        machine.attachDisassemblyView(nullptr);
    }

    QPlainTextEdit* text() { return window->findChild<QPlainTextEdit*>("ObjectText"); }
    QString line(int n) { return text()->document()->findBlockByNumber(n).text(); }
    QAction* item(const char* name) { return window->findChild<QAction*>(name); }
    // A column past the end of the line would run on into the next one, since the offset is added
    // to the block's position in the whole text.
    void caretTo(int lineNumber, int column = 0) {
        QTextCursor c(text()->document()->findBlockByNumber(lineNumber));
        c.setPosition(c.position() + column);
        text()->setTextCursor(c);
    }
    QByteArray readFile(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    Machine machine;
    MainForm frame{machine};
    // The search text lives here and not in the window, which is how it outlasts closing and
    // reopening.
    FindMemory find;
    // Points to a window the fixture does not own; after mnuClose it must be fetched again through
    // Show.
    frmAssemblerOutput* window = nullptr;
    int notFound = 0;
    std::optional<QString> chosenFile;
    QStringList filters;
    QStringList errors;
    QTemporaryDir dir;
};

TEST_F(ListingWindow, LoadsWithCaptionMenusAndProgressBar) {
    EXPECT_EQ(window->windowTitle(), "Assembler Output");
    EXPECT_TRUE(machine.frame.AssemblerOutputVisible);
    QStringList titles;
    for (QMenu* m : window->childMenus()) titles << m->title();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Window", "&Tools", "&Help"}));
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"mnuSaveAs", "Save &as...", "Ctrl+A"},
        {"mnuPrint", "&Print", "Ctrl+P"},
        {"mnuClose", "&Close", "Ctrl+F4"},
        {"mnuExit", "E&xit", ""},
        {"mnuCopy", "&Copy", "Ctrl+C"},
        {"mnuFind", "&Find...", "Ctrl+F"},
        {"mnuFindNext", "Find &next", "F3"},
        {"mnuNew", "&New assembler source", "Ctrl+N"},
        {"mnuToggleBreakpoint", "Toggle &breakpoint", "Ctrl+B"},
        {"mnuAbout", "&About Corvalis...", ""},
    };
    for (const auto& i : items) {
        QAction* a = item(i.name);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), i.caption) << i.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(i.shortcut)) << i.name;
    }
    auto* bar = window->findChild<QProgressBar*>("ProgressBar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    window->setProgress(40);
    EXPECT_EQ(bar->value(), 40);
    EXPECT_EQ(bar->geometry().bottom(), window->height() - 1) << "along the bottom edge";
}

// A new listing shows from its first line with the caret there and nothing
// selected, wherever the caret and the view stood in the one before.
TEST_F(ListingWindow, ANewListingShowsFromItsFirstLine) {
    QString longListing;
    for (int n = 0; n < 3000; ++n)
        longListing += QString("%1  00  NOP\r\n").arg(n, 4, 16, QChar('0'));
    const struct {
        std::function<void()> before;
        const char* why;
    } cases[] = {
        {[] {}, "the short listing, caret at its start"},
        {[this, &longListing] {
             window->setListing(longListing);
             text()->moveCursor(QTextCursor::End);
         },
         "a long listing with the caret at its end"},
        {[this, &longListing] {
             // 400 characters on one line let the caret's move to its end scroll the view
             // sideways, which the new listing must undo.
             window->setListing(QString(400, 'X') + "\r\n" + longListing);
             caretTo(0, 0);
             text()->moveCursor(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
         },
         "a long line selected to its end"},
    };
    for (const auto& c : cases) {
        c.before();
        // Lets the pending layout and scrolling happen first, so the new listing really meets a
        // view that has moved.
        QCoreApplication::processEvents();
        window->setListing(longListing);
        QCoreApplication::processEvents();
        QPlainTextEdit* e = text();
        EXPECT_EQ(window->listing(), QString(longListing).replace("\r\n", "\n")) << c.why;
        EXPECT_EQ(e->textCursor().position(), 0) << c.why;
        EXPECT_FALSE(e->textCursor().hasSelection()) << c.why;
        // The character under the view's top left corner shows which line is drawn first,
        // independent of the scroll bar's value.
        EXPECT_EQ(e->cursorForPosition(QPoint(1, 1)).blockNumber(), 0) << c.why;
        EXPECT_EQ(e->verticalScrollBar()->value(), 0) << c.why;
        EXPECT_EQ(e->horizontalScrollBar()->value(), 0) << c.why;
        // Undo must not be able to bring the former listing back.
        EXPECT_FALSE(e->document()->isUndoAvailable()) << c.why;
    }
}

TEST_F(ListingWindow, ToggleSetsAndClearsTheLinesBreakpoint) {
    caretTo(6, 20);  // C000  3E 05 ...
    window->mnuToggleBreakpoint_Click();
    EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(0xC000, 1));
    // The mark takes the place of the blank after the four address digits, so the line keeps its
    // length and the columns after it stay put.
    EXPECT_EQ(line(6), "C000* 3E 05       START:       LD   A,05H");
    EXPECT_EQ(text()->textCursor().position(),
              text()->document()->findBlockByNumber(6).position() + 20)
        << "the caret stays on its own line";
    window->mnuToggleBreakpoint_Click();
    EXPECT_FALSE(machine.frame.breakPoints.CheckBreakPoint(0xC000, 1));
    EXPECT_EQ(line(6), "C000  3E 05       START:       LD   A,05H");
    EXPECT_EQ(window->listing(), QString(kListing)) << "nothing else of the text changed";
}

TEST_F(ListingWindow, ToggleFindsTheNearestAddressLineAbove) {
    const struct {
        int caretLine;
        int toggled;  // -1: nothing happens
        int32_t address;
        const char* why;
    } cases[] = {
        {7, 6, 0xC000, "a comment line moves up to the statement above"},
        {9, 8, 0xC002, "an empty line likewise"},
        {5, 3, 0xC000, "below the symbol rows: a symbol row counts, its first value"},
        {1, -1, 0, "the status line has no address line above it"},
        {0, -1, 0, "the first line has no line end before it"},
        {10, 10, 0x0100, "a line of its own"},
    };
    for (const auto& c : cases) {
        window->setListing(kListing);
        // Breakpoints outlast setListing. Without this, the first case's breakpoint at C000H would
        // be cleared by the third case's toggle instead of set, and the count of 0 would fail.
        machine.frame.breakPoints.ClearBreakPoints();
        caretTo(c.caretLine);
        window->mnuToggleBreakpoint_Click();
        if (c.toggled < 0) {
            EXPECT_EQ(machine.frame.breakPoints.count(), 0) << c.why;
            EXPECT_EQ(window->listing(), QString(kListing)) << c.why;
            continue;
        }
        EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(c.address, 1)) << c.why;
        EXPECT_EQ(line(c.toggled).at(4), QChar('*')) << c.why;
        const QTextBlock toggled = text()->document()->findBlockByNumber(c.toggled);
        if (c.toggled != c.caretLine) {
            // length counts the line end too, so position + length - 1 lies just behind the last
            // character.
            EXPECT_EQ(text()->textCursor().position(), toggled.position() + toggled.length() - 1)
                << c.why << ": the caret ends the toggled line";
        }
    }
}

TEST_F(ListingWindow, ToggleOnAPreprocessorMessageDoesNothing) {
    window->setListing("Preprocessor Error: Unknown Command: #FOO");
    caretTo(0, 5);
    window->mnuToggleBreakpoint_Click();
    EXPECT_EQ(machine.frame.breakPoints.count(), 0);
}

TEST_F(ListingWindow, ToggleRefreshesOnlyLoadedWindowsThatShowTheAddress) {
    test::CountingMemoryPage memory{0xC00, 4};  // shows C000H..C040H
    test::RecordingDisassemblyView disassembly;
    machine.attachMemoryView(&memory);
    machine.attachDisassemblyView(&disassembly);

    // Both views are attached, but their visible flags are still false, and the toggle goes by the
    // flags.
    caretTo(6);
    window->mnuToggleBreakpoint_Click();
    EXPECT_EQ(memory.redraws, 0) << "the Memory window is not loaded";
    EXPECT_TRUE(disassembly.breakpoints.empty()) << "nor the disassembly window";

    machine.frame.MemoryFormVisible = true;
    machine.frame.DisassemblerFormVisible = true;
    // This clears the breakpoint that the first toggle set; clearing refreshes the views just as
    // setting does.
    window->mnuToggleBreakpoint_Click();
    EXPECT_EQ(memory.redraws, 1) << "C000H is on the Memory window's page";
    EXPECT_EQ(disassembly.breakpoints, std::vector<int32_t>{0xC000});
    caretTo(10);
    window->mnuToggleBreakpoint_Click();
    EXPECT_EQ(memory.redraws, 1) << "0100H is off the page";
    // The page test applies to the Memory window alone: the disassembly view is told of 0100H as
    // well.
    EXPECT_EQ(disassembly.breakpoints, (std::vector<int32_t>{0xC000, 0x0100}));
    machine.frame.MemoryFormVisible = false;
    machine.frame.DisassemblerFormVisible = false;
}

TEST_F(ListingWindow, TheUserCannotTypeIntoIt) {
    frame.activateWindow();
    // Shortcuts such as Ctrl+B reach their action only in the active window, so the test stops
    // here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    text()->setFocus();
    caretTo(6, 2);
    QTest::keyClicks(text(), "xyz");
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Delete}) {
        QTest::keyClick(text(), key);
    }
    EXPECT_EQ(window->listing(), QString(kListing));
    QTest::keyClick(text(), Qt::Key_Down);
    EXPECT_EQ(text()->textCursor().blockNumber(), 7) << "the caret still moves";

    QTextCursor c = text()->textCursor();
    c.setPosition(text()->document()->findBlockByNumber(8).position());
    // The call before moves anchor and caret together; KeepAnchor leaves the anchor behind, which
    // selects the four characters C002.
    c.setPosition(c.position() + 4, QTextCursor::KeepAnchor);
    text()->setTextCursor(c);
    QApplication::clipboard()->clear();
    QTest::keyClick(text(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "C002") << "Ctrl+C copies";
    QTest::keyClick(text(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(0xC002, 1)) << "Ctrl+B toggles";
}

TEST_F(ListingWindow, SaveAsWritesTheListingAndOneLineEnd) {
    chosenFile = dir.filePath("prog.lst");
    frame.CommonDialog1().FileName = "left over";
    window->mnuSaveAs_Click();
    // Checked before the next Save as, since the presenter appends its filters on each call.
    EXPECT_EQ(filters, (QStringList{"Assembler Listing (*.lst)", "All files (*)"}));
    // kListing already ends in a line end and saving adds one more, so the file ends in two CR LF
    // pairs.
    QByteArray expected = QByteArray(kListing).replace("\n", "\r\n") + "\r\n";
    EXPECT_EQ(readFile(*chosenFile), expected);
    EXPECT_EQ(window->windowTitle(), "Assembler Output") << "the caption stays";

    chosenFile = dir.filePath("missing/dir/prog.lst");
    window->mnuSaveAs_Click();
    EXPECT_EQ(errors.size(), 1) << "a failed write says so";
    chosenFile.reset();
    window->mnuSaveAs_Click();
    EXPECT_EQ(errors.size(), 1) << "a cancel says nothing";
}

TEST_F(ListingWindow, SaveAsWritesEveryByteItShows) {
    // A listing of DB " " with a no-break space (A0H) and a Latin-1 letter.
    window->setListing(QString::fromLatin1("0000  A0 E9    DB   \"\xA0\xE9\"\n"));
    chosenFile = dir.filePath("bytes.lst");
    window->mnuSaveAs_Click();
    // Qt's toPlainText gives an ordinary blank for a no-break space, so the saved text cannot
    // simply come from there.
    EXPECT_EQ(readFile(*chosenFile), QByteArray("0000  A0 E9    DB   \"\xA0\xE9\"\r\n\r\n"))
        << "A0H stays A0H, never a blank";
}

TEST_F(ListingWindow, PrintsTheListing) {
    const QString pdf = dir.filePath("listing.pdf");
    test::PrintToPdf(*window, pdf);
    window->mnuPrint_Click();
    const QStringList lines = test::PdfLines(pdf);
    // Compares words and order, not layout: the expected lines leave out the empty ones, and runs
    // of blanks are reduced to one.
    EXPECT_EQ(lines, (QStringList{"*** ASSEMBLY SUCCESSFUL ***", "C000 LOOP C003 START",
                                  "C000 3E 05 START: LD A,05H", "; a comment line", "C002 00 NOP",
                                  "0100 C3 00 C0 JP C000H"}))
        << lines.join(" | ").toStdString();
}

TEST_F(ListingWindow, FindAndFindNextInTheListing) {
    QMenu* edit = window->findChild<QMenu*>("mnuEdit");
    // Emitted by hand because the Edit items are enabled or disabled when their menu is about to
    // open. Nothing has been searched for and nothing is selected, so both are off.
    emit edit->aboutToShow();
    EXPECT_FALSE(item("mnuFindNext")->isEnabled());
    EXPECT_FALSE(item("mnuCopy")->isEnabled());
    emit edit->aboutToHide();

    window->mnuFind_Click();
    frmFind* dialog = frmFind::Loaded(frame);
    ASSERT_NE(dialog, nullptr);
    // isVisibleTo asks whether the button would show with the dialog, so the answer does not
    // depend on the dialog being on screen.
    EXPECT_FALSE(dialog->findChild<QPushButton*>("Replace")->isVisibleTo(dialog))
        << "the listing cannot be edited";
    QTest::keyClicks(dialog->findChild<QLineEdit*>("FindWhat"), "c000");
    dialog->findChild<QPushButton*>("Find")->click();
    // Case does not matter: c000 first matches C000 in the symbol row. The match is left selected,
    // which is why Copy is enabled below.
    EXPECT_EQ(text()->textCursor().blockNumber(), 3);
    EXPECT_EQ(find.LastFind, u"c000");
    emit edit->aboutToShow();
    EXPECT_TRUE(item("mnuFindNext")->isEnabled());
    EXPECT_TRUE(item("mnuCopy")->isEnabled());

    window->mnuFindNext_Click();
    EXPECT_EQ(text()->textCursor().blockNumber(), 6);
    window->mnuFindNext_Click();
    EXPECT_EQ(text()->textCursor().blockNumber(), 10) << "JP C000H";
    window->mnuFindNext_Click();
    EXPECT_EQ(notFound, 1);
}

TEST_F(ListingWindow, ClosingAndOpeningAgainGivesAnEmptyListingAndKeepsTheSearch) {
    find.LastFind = u"NOP";
    window->mnuClose_Click();
    // Closing only schedules the deletion; without a running event loop it has to be delivered
    // here, or Loaded could still find the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(machine.frame.AssemblerOutputVisible);
    EXPECT_EQ(frmAssemblerOutput::Loaded(frame), nullptr);
    window = frmAssemblerOutput::Show(frame, find);
    EXPECT_TRUE(machine.frame.AssemblerOutputVisible);
    EXPECT_EQ(window->listing(), "");
    emit window->findChild<QMenu*>("mnuEdit")->aboutToShow();
    EXPECT_TRUE(item("mnuFindNext")->isEnabled());
    EXPECT_EQ(frmAssemblerOutput::Show(frame, find), window) << "one window at a time";
}

TEST(ListingWindowView, OpensTheWindowOnFirstUseAndRefusesATooLargeListing) {
    Machine machine;
    MainForm frame(machine);
    frame.show();
    ListingWindowView view(frame);
    EXPECT_EQ(frmAssemblerOutput::Loaded(frame), nullptr);
    ASSERT_TRUE(view.ShowListing("\r\nC000 LOOP\r\n"));
    frmAssemblerOutput* window = frmAssemblerOutput::Loaded(frame);
    ASSERT_NE(window, nullptr) << "the first write opens it";
    EXPECT_EQ(window->listing(), "\nC000 LOOP\n");
    view.SetProgress(30);
    EXPECT_EQ(window->progress(), 30);

    const std::string huge(frmAssemblerOutput::kTextLimit + 1, 'x');
    EXPECT_FALSE(view.ShowListing(huge)) << "too large for the window";
    EXPECT_EQ(window->listing(), "\nC000 LOOP\n") << "the window keeps its text";

    QString named;
    frmLimitDialog::SetShowHook([&](const QString& path) { named = path; });
    view.ShowLimitsNotice("/tmp/z80-kept.lst");
    // The hook is static and holds a reference to named, so it is removed before named goes out of
    // scope.
    frmLimitDialog::SetShowHook(nullptr);
    EXPECT_EQ(named, "/tmp/z80-kept.lst") << "the notice names the kept file";
}

// An assembly runs under the hourglass; its notices show under the default
// pointer, and the hourglass comes back for the rest of the assembly.
TEST(ListingWindowView, NoticesShowUnderTheDefaultPointer) {
    Machine machine;
    MainForm frame(machine);
    frame.show();
    ListingWindowView view(frame);
    ASSERT_TRUE(view.ShowListing(""));
    QStringList shown;
    const auto note = [&](const QString& which) {
        // Records a notice only if an override pointer is still set, so the list stays empty when
        // the notices appear under the default one.
        if (QApplication::overrideCursor()) shown << which;
    };
    frmLimitDialog::SetShowHook([&](const QString&) { note("the limits notice"); });
    frmAssemblerOutput::Loaded(frame)->setErrorReport(
        [&](const QString&, const QString&) { note("the failure report"); });
    {
        BusyCursor busy;
        view.ShowLimitsNotice("/tmp/z80-kept.lst");
        view.ReportListingFailure("disk full");
        // Both notices are over but busy is still in scope, so the hourglass must be back.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    frmLimitDialog::SetShowHook(nullptr);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString() << " under the hourglass";
    // Qt stacks override pointers; none left here means each one set was also taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace corvalis
