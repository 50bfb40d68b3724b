/*
 * Tests the disassembly window in a real main form, from its address boxes and button to
 * breakpoints, saving, printing, searching and menus. The range and the last search live in a
 * DisassemblerState outside the window, so they survive closing it. The window keeps its listing
 * with CR LF line ends, while the text widget shows the same lines with plain line feeds. File
 * dialogs, error messages and the not-found notice are replaced by hooks that count or record
 * them, so no test waits for a user.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "disassembly/DisassemblerState.h"
#include "disassembly/windows/frmDisassemble.h"
#include "find/windows/frmFind.h"
#include "find/windows/frmFindNotFound.h"
#include "frame/CommonDialog.h"
#include "frame/MainForm.h"
#include "support/FakeViews.h"
#include "support/PrintedText.h"
#include "widgets/HexAddressBox.h"

namespace corvalis {
namespace {

// 0100 NOP / 0101 LD A,05H / 0103 JR NZ,-5 (to 0100) / 0105 JP 0100H / 0108 LD A,(IX+5)
const int kProgram[] = {0x00, 0x3E, 0x05, 0x20, 0xFB, 0xC3, 0x00, 0x01, 0xDD, 0x7E, 0x05};

class DisassembleWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 0; k < static_cast<int>(std::size(kProgram)); ++k) {
            machine.ram.poke(0x0100 + k, kProgram[k]);
        }
        // The hooks are static and capture this fixture, so TearDown must remove them; otherwise a
        // later call would reach a fixture that no longer exists.
        frmFindNotFound::SetShowHook([this] { ++notFound; });
        CommonDialog::SetPresenter([this](const CommonDialog::Request&) -> std::optional<QString> {
            ++fileDialogs;
            return chosenFile;
        });
        frame.show();
        window = frmDisassemble::Show(frame, state);
        window->setErrorReport(
            [this](const QString&, const QString& message) { errors << message; });
    }
    void TearDown() override {
        frmFindNotFound::SetShowHook(nullptr);
        CommonDialog::SetPresenter(nullptr);
    }

    QPlainTextEdit* output() { return window->findChild<QPlainTextEdit*>("DisassemblerOutput"); }
    // Index 0 is the start box, and any other index is the stop box.
    HexAddressBox* box(int i) {
        return window->findChild<HexAddressBox*>(i ? "Address1" : "Address0");
    }
    QAction* item(const char* name) { return window->findChild<QAction*>(name); }
    QString shown() { return output()->toPlainText(); }
    void caretToLine(int line, int column = 0) {
        QTextCursor c(output()->document()->findBlockByNumber(line));
        c.setPosition(c.position() + column);
        output()->setTextCursor(c);
    }
    // From a fresh range of 0 to 0, StartAddress(0100H) also lifts the stop to 0100H, and
    // StopAddress(0108H) then moves only the stop. With the start at or below the stop, the range
    // ends up as given.
    void listRange(int32_t start, int32_t stop) {
        window->StartAddress(start);
        window->StopAddress(stop);
        window->DisassembleBtn_Click();
    }
    // The file is opened without the Text flag, so CR LF pairs reach the comparison unchanged.
    QByteArray readFile(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    Machine machine;
    MainForm frame{machine};
    DisassemblerState state;
    frmDisassemble* window = nullptr;
    int notFound = 0;
    int fileDialogs = 0;
    std::optional<QString> chosenFile;
    QStringList errors;
    QTemporaryDir dir;
};

// The jump's offset counts from the instruction after it: 0105H - 5 = 0100H, the address given in
// the comment column.
const char* const kListing =
    "0100    NOP\r\n"
    "0101    LD   A,05H\r\n"
    "0103    JR   NZ,-5      ; 0100\r\n"
    "0105    JP   0100H\r\n"
    "0108    LD   A,(IX+5)\r\n";

TEST_F(DisassembleWindow, LoadsWithTheKeptRangeAndAnEmptyListing) {
    EXPECT_EQ(window->windowTitle(), "Memory Disassemble");
    EXPECT_TRUE(machine.frame.DisassemblerFormVisible);
    EXPECT_EQ(machine.disassemblyView(), window);
    EXPECT_EQ(box(0)->text(), "0000");
    EXPECT_EQ(box(1)->text(), "0000");
    listRange(0x0100, 0x0108);
    state.find.LastFind = u"LD";

    window->mnuClose_Click();
    // Closing leaves the deletion to a posted event. It is sent here so that the checks below see
    // the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(machine.frame.DisassemblerFormVisible);
    EXPECT_EQ(machine.disassemblyView(), nullptr);
    EXPECT_EQ(frmDisassemble::Loaded(frame), nullptr);

    window = frmDisassemble::Show(frame, state);
    EXPECT_EQ(box(0)->text(), "0100");
    EXPECT_EQ(box(1)->text(), "0108");
    EXPECT_EQ(shown(), "") << "the listing is empty until the button is pressed";
    // The Edit menu sets which items are enabled just before it opens, so the signal is emitted
    // before an item is read.
    emit window->findChild<QMenu*>("mnuEdit")->aboutToShow();
    EXPECT_TRUE(item("mnuFindNext")->isEnabled()) << "the last search survives";
}

TEST_F(DisassembleWindow, StartAboveTheStopListsOneInstruction) {
    window->StopAddress(0x0100);
    window->StartAddress(0x0105);
    EXPECT_EQ(box(0)->text(), "0105");
    EXPECT_EQ(box(1)->text(), "0100") << "the stop box is not rewritten";
    EXPECT_EQ(state.stop(), 0x0105);
    // The button works from the state, where the range is now 0105H to 0105H, and not from the
    // stop box, which still reads 0100.
    window->DisassembleBtn_Click();
    EXPECT_EQ(window->listing(), "0105    JP   0100H\r\n");
}

TEST_F(DisassembleWindow, StopBelowTheStartLowersIt) {
    window->StartAddress(0x0105);
    window->StopAddress(0x0101);
    EXPECT_EQ(state.start(), 0x0101);
    EXPECT_EQ(box(0)->text(), "0105") << "the start box is not rewritten";
    EXPECT_EQ(box(1)->text(), "0101");
}

TEST_F(DisassembleWindow, ListsTheRangeWithTheLastInstructionWhole) {
    // 0109H lies inside the three-byte instruction at 0108H. An instruction that starts within the
    // range is listed whole, even where it runs past the stop.
    listRange(0x0100, 0x0109);
    EXPECT_EQ(window->listing(), kListing);
    EXPECT_EQ(shown(), QString(kListing).replace("\r\n", "\n"));
    EXPECT_EQ(output()->textCursor().position(), 0) << "the caret stands at the top";
}

TEST_F(DisassembleWindow, ATypedStopBelowTheStartKeepsTheListing) {
    listRange(0x0100, 0x0101);
    const std::string before = window->listing();
    box(1)->setFocus();
    // The two digits overtype the first two of 0101, which gives 0001. The start stays above it,
    // and for such a range the button leaves the old listing in place.
    QTest::keyClicks(box(1), "00");  // stop 0001H
    EXPECT_EQ(state.stop(), 0x0001);
    EXPECT_EQ(state.start(), 0x0100) << "typing moves only its own end";
    window->DisassembleBtn_Click();
    EXPECT_EQ(window->listing(), before);
}

TEST_F(DisassembleWindow, TypedRangeAndEnterRunTheButton) {
    box(0)->setFocus();
    QTest::keyClicks(box(0), "0103");
    box(1)->setFocus();
    QTest::keyClicks(box(1), "0103");
    // Return in an address box presses the button. The range covers only the instruction that
    // starts at 0103H.
    QTest::keyClick(box(1), Qt::Key_Return);
    EXPECT_EQ(window->listing(), "0103    JR   NZ,-5      ; 0100\r\n");
    output()->setFocus();
    window->StartAddress(0x0100);
    // Enter in the listing runs the button as well.
    QTest::keyClick(output(), Qt::Key_Enter);
    EXPECT_EQ(window->listing().substr(0, 12), "0100    NOP\r");
}

TEST_F(DisassembleWindow, ToggleOnAListingLine) {
    // The page start counts in units of 16 bytes: 10H stands for 0100H, and the 100H set further
    // down stands for 1000H.
    test::CountingMemoryPage memory{0x10, 4};  // shows 0100H..0140H
    machine.attachMemoryView(&memory);
    machine.frame.MemoryFormVisible = true;
    listRange(0x0100, 0x0109);

    caretToLine(1, 6);
    window->mnuToggleBreakpoint_Click();
    EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(0x0101, 1));
    EXPECT_EQ(output()->document()->findBlockByNumber(1).text(), "0101*   LD   A,05H");
    // The first line takes 13 characters with its CR LF, so the second begins at offset 13.
    EXPECT_EQ(window->listing().substr(13, 8), "0101*   ");
    EXPECT_EQ(output()->textCursor().position(),
              output()->document()->findBlockByNumber(1).position() + 6)
        << "the caret stays";
    EXPECT_EQ(memory.redraws, 1) << "0101H is on the Memory window's page";

    caretToLine(5);  // the empty line after the final CR LF
    // The empty line has no address, so the toggle moves up to the instruction at 0108H and takes
    // the caret with it.
    window->mnuToggleBreakpoint_Click();
    EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(0x0108, 1));
    EXPECT_EQ(output()->document()->findBlockByNumber(4).text(), "0108*   LD   A,(IX+5)");
    EXPECT_EQ(output()->textCursor().blockNumber(), 4) << "the caret ends the line it moved up to";

    memory.start = 0x100;  // the page shows 1000H on
    caretToLine(1);
    window->mnuToggleBreakpoint_Click();
    EXPECT_FALSE(machine.frame.breakPoints.CheckBreakPoint(0x0101, 1));
    EXPECT_EQ(output()->document()->findBlockByNumber(1).text(), "0101    LD   A,05H");
    EXPECT_EQ(memory.redraws, 2) << "an address off the page redraws nothing";
    // The page is a local object and the machine outlives it, so it is detached before it goes out
    // of scope.
    machine.attachMemoryView(nullptr);
}

TEST_F(DisassembleWindow, ToggleOnAnEmptyListingDoesNothing) {
    window->mnuToggleBreakpoint_Click();
    EXPECT_EQ(machine.frame.breakPoints.count(), 0);
    EXPECT_EQ(shown(), "");
}

TEST_F(DisassembleWindow, AddBreakpointRebuildsOnlyForTheRange) {
    listRange(0x0100, 0x0105);
    caretToLine(2, 3);
    const int caret = output()->textCursor().position();
    machine.frame.breakPoints.ToggleBreakPoint(0x0105);
    // The list is changed first, because AddBreakpoint only tells the window that an address was
    // affected. The window then rebuilds its listing from the list.
    window->AddBreakpoint(0x0105);
    EXPECT_EQ(output()->document()->findBlockByNumber(3).text(), "0105*   JP   0100H");
    EXPECT_EQ(output()->textCursor().position(), caret) << "the caret is kept";

    // The breakpoint really is set at 0100H, but the window is told of 0106H, past the stop at
    // 0105H. The missing star on the first line therefore proves that nothing was rebuilt.
    machine.frame.breakPoints.ToggleBreakPoint(0x0100);
    window->AddBreakpoint(0x0106);
    EXPECT_EQ(output()->document()->findBlockByNumber(0).text(), "0100    NOP")
        << "out of range: no rebuild";
}

TEST_F(DisassembleWindow, RedoDisassembleCoalescesABurstAndIsCurrentWhenRead) {
    listRange(0x0100, 0x0100);
    caretToLine(0, 4);
    // Counts changes of the displayed text, which is how the test sees a rebuild.
    QSignalSpy rebuilt(output(), &QPlainTextEdit::textChanged);
    for (int value : {0x3C, 0x3D, 0xC9}) {  // INC A, DEC A, RET typed one after another
        machine.ram.poke(0x0100, value);
        window->RedoDisassemble();
    }
    EXPECT_EQ(rebuilt.count(), 0) << "no rebuild while the burst lasts";
    // Asking for the listing carries out the waiting rebuild at once, so the caller gets RET, the
    // last of the three values.
    EXPECT_EQ(window->listing(), "0100    RET\r\n") << "reading the listing brings it up to date";
    const int afterRead = rebuilt.count();
    // One rebuild may change the text more than once, so the count is compared with itself after
    // the wait and not with a fixed number.
    EXPECT_GE(afterRead, 1);
    QTest::qWait(100);
    EXPECT_EQ(rebuilt.count(), afterRead) << "the pending rebuild was served, not run again";
    EXPECT_EQ(output()->textCursor().position(), 0) << "RedoDisassemble puts the caret at the top";

    machine.ram.poke(0x0100, 0x00);
    window->RedoDisassemble();
    // This time nobody asks for the listing. QTRY_COMPARE keeps the event loop running until the
    // delayed rebuild has updated the text.
    QTRY_COMPARE(shown(), QString("0100    NOP\n"));
}

TEST_F(DisassembleWindow, SaveAsListingByteForByte) {
    listRange(0x0100, 0x0109);
    chosenFile = dir.filePath("prog.dis");
    // A name left in the shared dialog must not matter: the file is written to the path the dialog
    // returns.
    frame.CommonDialog1().FileName = "left over";
    window->mnuSaveAs_Click();
    // The file holds the listing and one more CR LF after it.
    EXPECT_EQ(readFile(*chosenFile), QByteArray(kListing) + "\r\n");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DisassembleWindow, SaveAsAssemblerSourceByteForByte) {
    listRange(0x0100, 0x0109);
    machine.frame.breakPoints.ToggleBreakPoint(0x0103);
    // This puts the star on the 0103H line of the listing, so the saved source also shows that the
    // marker is left out.
    window->AddBreakpoint(0x0103);
    chosenFile = dir.filePath("prog.Asm");  // the suffix in any case
    window->mnuSaveAs_Click();
    EXPECT_EQ(readFile(*chosenFile), QByteArray("\t\tNOP\r\n"
                                                "\t\tLD   A,05H\r\n"
                                                "\t\tJR   NZ,-5      ; 0100\r\n"
                                                "\t\tJP   0100H\r\n"
                                                "\t\tLD   A,(IX+5)\r\n"
                                                "\r\n"));
}

TEST_F(DisassembleWindow, SaveAsCancelledOrFailing) {
    listRange(0x0100, 0x0100);
    chosenFile.reset();
    window->mnuSaveAs_Click();
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_TRUE(errors.isEmpty()) << "a cancel says nothing";

    chosenFile = dir.filePath("old.dis");
    QFile old(*chosenFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    // The folder does not exist, so the file cannot be opened for writing. The failure must be
    // reported once, without creating the file or touching the earlier one.
    chosenFile = dir.filePath("missing/folder/prog.dis");
    window->mnuSaveAs_Click();
    EXPECT_EQ(errors.size(), 1) << "a failed write says so";
    EXPECT_FALSE(QFile::exists(*chosenFile));
    EXPECT_EQ(readFile(dir.filePath("old.dis")), "old contents");
}

TEST_F(DisassembleWindow, PrintsTheListing) {
    listRange(0x0100, 0x0109);
    const QString pdf = dir.filePath("listing.pdf");
    int dialogs = 0;
    test::PrintToPdf(*window, pdf, &dialogs);
    window->mnuPrint_Click();
    ASSERT_EQ(dialogs, 1);
    // The text read back from the PDF has its runs of blanks reduced to one, so the columns are
    // not compared here.
    const QStringList lines = test::PdfLines(pdf);
    EXPECT_EQ(lines, (QStringList{"0100 NOP", "0101 LD A,05H", "0103 JR NZ,-5 ; 0100",
                                  "0105 JP 0100H", "0108 LD A,(IX+5)"}))
        << lines.join(" | ").toStdString();

    // A cancelled dialog prints nothing.
    QFile::remove(pdf);
    // Returning false stands for Cancel. The earlier PDF has been removed, so a file found
    // afterwards could only come from this second print.
    window->setPrintDialog([](QPrinter&, QWidget*) { return false; });
    window->mnuPrint_Click();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(DisassembleWindow, FindAndFindNextOnTheListing) {
    listRange(0x0100, 0x0109);
    QMenu* edit = window->findChild<QMenu*>("mnuEdit");
    emit edit->aboutToShow();
    EXPECT_FALSE(item("mnuFindNext")->isEnabled()) << "nothing found yet";
    EXPECT_FALSE(item("mnuCopy")->isEnabled()) << "nothing selected";
    emit edit->aboutToHide();
    // Without an earlier search there is nothing to repeat, so not even the not-found notice
    // appears.
    window->mnuFindNext_Click();
    EXPECT_EQ(notFound, 0) << "Find next with no last search does nothing";
    window->mnuFind_Click();
    frmFind* dialog = frmFind::Loaded(frame);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->findChild<QPushButton*>("Replace")->isVisibleTo(dialog))
        << "read-only owner";
    QTest::keyClicks(dialog->findChild<QLineEdit*>("FindWhat"), "ld");
    dialog->findChild<QPushButton*>("Find")->click();
    EXPECT_EQ(output()->textCursor().selectedText(), "LD");
    EXPECT_EQ(output()->textCursor().blockNumber(), 1);
    EXPECT_EQ(state.find.LastFind, u"ld");
    emit edit->aboutToShow();
    EXPECT_TRUE(item("mnuFindNext")->isEnabled());
    EXPECT_TRUE(item("mnuCopy")->isEnabled()) << "a selection can be copied";

    window->mnuFindNext_Click();
    EXPECT_EQ(output()->textCursor().blockNumber(), 4);
    window->mnuFindNext_Click();
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(output()->textCursor().blockNumber(), 4);
}

TEST_F(DisassembleWindow, TheListingTakesOnlyCaretKeys) {
    listRange(0x0100, 0x0109);
    output()->setFocus();
    // Typing and Delete must not change the text, because the listing is only a view of memory.
    QTest::keyClicks(output(), "xyz");
    QTest::keyClick(output(), Qt::Key_Delete);
    EXPECT_EQ(window->listing(), kListing);
    QTest::keyClick(output(), Qt::Key_Right);
    EXPECT_EQ(output()->textCursor().position(), 0) << "Right is dropped";
    QTest::keyClick(output(), Qt::Key_Down);
    EXPECT_EQ(output()->textCursor().blockNumber(), 1) << "Down moves";
    frame.activateWindow();
    // Qt delivers menu shortcuts only in the active window, so the test waits for activation
    // before sending Ctrl+B.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(output(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(0x0101, 1))
        << "the menu shortcut still works";
    box(0)->setFocus();
    // A line edit would normally take Ctrl+A as Select All. Here the menu's Save as gets it, and
    // the dialog answers with a cancel because no file was chosen.
    QTest::keyClick(box(0), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(fileDialogs, 1) << "Save as from an address box";
    EXPECT_EQ(box(0)->text(), "0100");
}

TEST_F(DisassembleWindow, MenusOfTheWindow) {
    QStringList titles;
    for (QMenu* m : window->childMenus()) titles << m->title();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Window", "&Tools", "&Help"}));
    EXPECT_EQ(item("mnuSaveAs")->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(item("mnuToggleBreakpoint")->shortcut(), QKeySequence("Ctrl+B"));
    EXPECT_EQ(item("mnuFindNext")->shortcut(), QKeySequence("F3"));
    EXPECT_TRUE(item("mnuNew")->shortcut().isEmpty())
        << "New assembler source has no shortcut here";
    ASSERT_NE(item("mnuExit"), nullptr);
    ASSERT_NE(item("mnuAbout"), nullptr);
}

TEST(DisassembleOpener, TheFrameOpensOneWindowAndKeepsItsRange) {
    // This test does without the fixture: the window is opened through the launcher, so the range
    // has to be kept by what InstallWindows set up.
    Machine machine;
    MainForm frame(machine);
    InstallWindows(frame);
    ASSERT_TRUE(frame.openWindow("disassemble"));
    frmDisassemble* first = frmDisassemble::Loaded(frame);
    ASSERT_NE(first, nullptr);
    machine.disassemblyView()->SetStartAddress(0x1234);
    ASSERT_TRUE(frame.openWindow("disassemble"));
    EXPECT_EQ(frmDisassemble::Loaded(frame), first) << "one window object";
    // After the unload and the event below, first points to a deleted window and is not used
    // again.
    machine.disassemblyView()->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(machine.frame.DisassemblerFormVisible);
    EXPECT_EQ(frame.findChildren<frmDisassemble*>().size(), 0) << "unloading drops the window";
    ASSERT_TRUE(frame.openWindow("disassemble"));
    // The new window takes its start from the kept range, so the address set through the old one
    // appears in its box.
    EXPECT_EQ(frmDisassemble::Loaded(frame)->findChild<HexAddressBox*>("Address0")->text(), "1234");
}

}  // namespace
}  // namespace corvalis
