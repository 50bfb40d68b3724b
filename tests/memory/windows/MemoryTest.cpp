#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "core/TextForms.h"
#include "frame/CommonDialog.h"
#include "frame/MainForm.h"
#include "memory/windows/Memory.h"
#include "memory/windows/MemoryEditorView.h"
#include "memory/windows/frmSaveSegment.h"
#include "support/FakeViews.h"
#include "support/ScratchFolder.h"
#include "support/WindowTestSupport.h"
#include "widgets/HexAddressBox.h"

namespace corvalis {
namespace {

using test::ReadBytes;
using test::WriteBytes;

using test::whenModal;

// Gives each test its own machine, a shown and active frame, and an open memory window with the
// focus in its editor.
class MemoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The presenter captures this, so it must not outlive the fixture; TearDown replaces it
        // with an empty one.
        CommonDialog::SetPresenter([this](const CommonDialog::Request& request) {
            requests.push_back(request);
            std::optional<QString> answer;
            // With no answer queued the optional stays empty, which the window takes as a
            // cancelled dialog. Tests use this to check that nothing changes.
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            return answer;
        });
        frame = std::make_unique<MainForm>(machine);
        InstallWindows(*frame);
        frame->show();
        frame->activateWindow();
        // Shortcuts and focus need an active window. If the wait fails, the fatal assertion ends
        // SetUp, the test body is skipped and TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        memory = open();
    }
    void TearDown() override {
        // The frame goes first, while the presenter and the machine it works on still exist.
        frame.reset();
        CommonDialog::SetPresenter({});
    }

    Memory* open() {
        frame->mnuMemoryViewer_Click();
        Memory* m = Memory::Loaded(*frame);
        // The focus goes to the editor so that shortcuts are tried from where a user types. A null
        // result is passed on, and the tests that check for it assert on the return value.
        if (m) m->editor()->setFocus();
        return m;
    }
    QAction* action(const char* name) const { return memory->findChild<QAction*>(name); }
    QScrollBar* scrollBar() const { return memory->findChild<QScrollBar*>("Start"); }
    QString label1() const { return memory->findChild<QLabel*>("Label1")->text(); }
    // Copies the line, so the result stays valid after the page is redrawn.
    std::string line(int k) const { return std::string(memory->page().line(k)); }
    void type(const QString& text) { QTest::keyClicks(memory->editor(), text); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(memory->editor(), k, mods);
    }
    // Answers the next message box, keeping its text.
    void expectMessage() { test::closeNextModal(nullptr, &message); }
    std::vector<uint8_t> ram() const {
        return {machine.ram.bytes().begin(), machine.ram.bytes().end()};
    }
    // Fills RAM directly, without redrawing the window or setting a breakpoint. The a >> 8 term
    // makes each 256-byte page differ from the one before it: 0000H holds 00H and 0100H holds 01H.
    void fillRam() {
        for (int32_t a = 0; a < RAMStore::kSize; ++a)
            machine.ram.poke(a, (a * 5 + (a >> 8)) & 0xFF);
    }

    // Declared before frame, so it is destroyed after it even if TearDown did not reset the frame.
    Machine machine;
    std::unique_ptr<MainForm> frame;
    // Not owned here. The pointer must not be used once the window has closed; a test that closes
    // it takes a new one from open().
    Memory* memory = nullptr;
    std::deque<QString> answers;
    std::vector<CommonDialog::Request> requests;
    QString message;
    test::ScratchFolder dir;
};

TEST_F(MemoryWindowTest, OpensOnLineZeroWithoutTheCharacterColumn) {
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->windowTitle(), "Memory");
    EXPECT_TRUE(machine.frame.MemoryFormVisible);
    EXPECT_EQ(machine.memoryView(), memory);
    EXPECT_EQ(label1(), "00");
    // A line is four address digits, then a marker column and two digits for each byte. Byte n has
    // its marker at column 4 + 3n and its high digit at 5 + 3n, so the first caret position is 5.
    EXPECT_EQ(line(0).substr(0, 10), "0000 00 00");
    EXPECT_EQ(memory->page().caret(), 5);
    EXPECT_FALSE(action("mnuASCIIDisplay")->isChecked());
    EXPECT_GE(memory->PageLines(), 1);
    EXPECT_EQ(memory->page().lineCount(), memory->PageLines());
    // RAM is 65,536 / 16 = 4,096 lines, and the largest top line is the one that puts the last
    // line at the foot of the page.
    EXPECT_EQ(scrollBar()->maximum(), 4096 - memory->PageLines());
    // A page step keeps one line of the old page in view, but must stay at least 1 when only one
    // line fits.
    EXPECT_EQ(scrollBar()->pageStep(), std::max(memory->PageLines() - 1, 1));
    EXPECT_FALSE(action("mnuUndo")->isEnabled());
    EXPECT_EQ(frame->showChild(memory), qobject_cast<QMdiSubWindow*>(memory->parentWidget()));
    frame->mnuMemoryViewer_Click();
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1) << "one window object";
}

TEST_F(MemoryWindowTest, MenusCarryTheirCaptionsAndShortcuts) {
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"mnuZero", "&Zero RAM contents", ""},
        {"mnuLoad", "&Load RAM contents...", "Ctrl+L"},
        {"mnuSave", "&Save", "Ctrl+S"},
        {"mnuSaveAs", "Save &as...", "Ctrl+A"},
        {"mnuSaveSegment", "Save se&gment...", ""},
        {"mnuClose", "&Close", "Ctrl+F4"},
        {"mnuExit", "E&xit", ""},
        {"mnuUndo", "&Undo", "Ctrl+Z"},
        {"mnuNew", "&New assembler source", "Ctrl+N"},
        {"mnuMemoryViewer", "&Memory viewer", ""},
        {"mnuVirtualMachine", "&Virtual machine", ""},
        {"mnuRegisters", "&Registers", ""},
        {"mnuASCIIDisplay", "&ASCII display", ""},
        {"mnuDisassemble", "&Disassemble", ""},
        {"mnuToggleBreakpoint", "Toggle &breakpoint", "Ctrl+B"},
        {"mnuHelpContents", "&Contents", "F1"},
        {"mnuTechnicalSupport", "&Obtaining technical support...", ""},
        {"mnuAbout", "&About Corvalis...", ""},
    };
    for (const auto& item : items) {
        QAction* a = action(item.name);
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->text(), item.caption) << item.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(item.shortcut)) << item.name;
    }
    QStringList bar;
    for (QAction* a : frame->menuBar()->actions()) bar << a->text();
    // The comparison covers order as well as content, so a menu added or moved in the window must
    // be changed here too.
    EXPECT_EQ(bar, (QStringList{"&File", "&Edit", "&View", "&Window", "&Tools", "&Help"}))
        << "the active window's menus stand in the frame's bar";
    QStringList file;
    // Separators become "-", so the grouping of the entries is compared along with their order.
    for (QAction* a : memory->childMenus()[0]->actions())
        file << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(file, (QStringList{"&Zero RAM contents", "&Load RAM contents...", "-", "&Save",
                                 "Save &as...", "Save se&gment...", "-", "&Close", "E&xit"}));
    EXPECT_TRUE(action("mnuMemoryViewer")->isChecked());
    // Triggering a checkable QAction normally flips its check, so the mark stays only if the
    // window sets it again.
    action("mnuMemoryViewer")->trigger();
    EXPECT_TRUE(action("mnuMemoryViewer")->isChecked()) << "stays checked and does nothing";
}

TEST_F(MemoryWindowTest, ClosingKeepsRamAndBreakpointsAndForgetsTheFile) {
    answers.push_back(QString::fromStdString((dir / "a.z80").string()));
    machine.ram.poke(0x20, 0x99);
    machine.frame.breakPoints.ToggleBreakPoint(0x21);
    memory->mnuSaveAs_Click();
    EXPECT_NE(memory->windowTitle(), "Memory");
    action("mnuClose")->trigger();
    // The window must count as unloaded as soon as the close returns, before any further events
    // are processed.
    EXPECT_EQ(Memory::Loaded(*frame), nullptr) << "unloaded at the close";
    EXPECT_FALSE(machine.frame.MemoryFormVisible);
    EXPECT_EQ(machine.memoryView(), nullptr);
    QCoreApplication::processEvents();
    machine.DoRedrawMemoryEditor(0x20);  // no window: nothing to redraw, nothing created

    memory = open();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->windowTitle(), "Memory");
    EXPECT_EQ(memory->RAMFileName(), "");
    // The byte at 0020H shows 99. The star after it is the marker column of 0021H, where the
    // breakpoint was set before the close.
    EXPECT_EQ(line(2).substr(0, 11), "0020 99*00 ");
    EXPECT_EQ(label1(), "00");
}

TEST_F(MemoryWindowTest, TypedDigitsGoIntoRamAndShortcutsReachTheMenus) {
    machine.ram.poke(0, 0x12);
    // Poking RAM does not update the page, so the window is redrawn by hand before typing starts.
    memory->RedrawMemoryEditor();
    // The caret starts on the high digit: "a" turns 12H into A2H and moves on to the low digit,
    // where "7" makes it A7H.
    type("a7G ");
    key(Qt::Key_Backspace);
    EXPECT_EQ(machine.ram.RAM(0), 0xA7);
    EXPECT_EQ(machine.ram.RAM(1), 0x00) << "G, a blank and Backspace change nothing";
    EXPECT_EQ(line(0).substr(5, 2), "A7");
    EXPECT_TRUE(action("mnuUndo")->isEnabled());
    key(Qt::Key_Z, Qt::ControlModifier);
    // Undo takes back one digit, not the whole byte: only the 7 is reverted, so A7H becomes A2H
    // and not 12H.
    EXPECT_EQ(machine.ram.RAM(0), 0xA2) << "Ctrl+Z reaches Undo while the editor has the focus";
    EXPECT_FALSE(action("mnuUndo")->isEnabled());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(machine.ram.RAM(0), 0xA2) << "one level only";

    key(Qt::Key_B, Qt::ControlModifier);
    // Typing the 7 had moved the caret past byte 0, yet the breakpoint lands on address 0, so by
    // now the caret is back on that byte.
    EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(0, 1)) << "Ctrl+B";
    EXPECT_EQ(line(0)[4], '*');

    answers.push_back(QString::fromStdString((dir / "ctrl-a.z80").string()));
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(requests.size(), 1u) << "Ctrl+A reaches Save as";
    EXPECT_EQ(ReadBytes(dir / "ctrl-a.z80").size(), 0x10000u);
}

TEST_F(MemoryWindowTest, KeysMoveTheCaretAndScrollThePage) {
    const int P = memory->PageLines();
    key(Qt::Key_End);
    // The last page starts at 4096 - P, which leaves the caret on the final line, at FFFFH.
    EXPECT_EQ(memory->Start(), 4096 - P);
    EXPECT_EQ(scrollBar()->value(), 4096 - P);
    EXPECT_EQ(memory->page().caretAddress(), 0xFFFF);
    // The label is the high byte of the top address. A line number is the address / 16, so
    // shifting it right by four more bits leaves that byte.
    EXPECT_EQ(label1(), QString::fromStdString(HexForm((4096 - P) >> 4, 2)));
    key(Qt::Key_Home);
    EXPECT_EQ(memory->Start(), 0);
    EXPECT_EQ(label1(), "00");
    key(Qt::Key_PageDown);
    // Page Down moves by P - 1 lines, so the old bottom line becomes the new top line.
    EXPECT_EQ(scrollBar()->value(), P - 1);
    key(Qt::Key_Tab);
    EXPECT_TRUE(memory->editor()->hasFocus()) << "Tab is a typed character, not a focus move";
}

TEST_F(MemoryWindowTest, TheScrollBarMovesTheLinesUnderTheCaret) {
    memory->page();
    // Moves the caret off its opening position, so that a scroll which reset it to 5 would be
    // noticed.
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    const int caret = memory->page().caret();
    const struct {
        int value;
        const char* label;
    } cases[] = {{0x0FF, "0F"}, {0x100, "10"}, {0x123, "12"}, {0, "00"}};
    // For 123H the top line starts at 1230H, so the label reads 12. The pair 0FFH and 100H checks
    // the step from 0F to 10.
    for (const auto& c : cases) {
        scrollBar()->setValue(c.value);
        EXPECT_EQ(label1(), c.label) << c.value;
        EXPECT_EQ(memory->Start(), c.value);
        EXPECT_EQ(line(0).substr(0, 4), HexForm(c.value * 16, 4)) << c.value;
        EXPECT_EQ(memory->page().caret(), caret) << "the caret keeps its place on the screen";
    }
}

TEST_F(MemoryWindowTest, AProcessorWriteRedrawsThePageOnlyWhenItShowsTheAddress) {
    scrollBar()->setValue(0x10);
    const int32_t first = memory->Start() * 16;
    const int32_t after = (memory->Start() + memory->PageLines()) * 16;
    const struct {
        int32_t address;
        bool redraws;
        const char* why;
    } cases[] = {
        {first - 1, false, "just above the page"},
        {first, true, "the page's first byte"},
        {after - 1, true, "the page's last byte"},
        {after, true, "the first address after the page counts too"},
        {after + 1, false, "beyond"},
    };
    int value = 0x40;
    for (const auto& c : cases) {
        // The new value goes to the page's first byte whatever address is reported, so the first
        // line tells whether a redraw took place. Counting value up makes each case differ from
        // what is on screen.
        machine.ram.poke(first, ++value);
        machine.DoRedrawMemoryEditor(c.address);
        const bool redrawn = line(0).substr(5, 2) == HexForm(value, 2);
        EXPECT_EQ(redrawn, c.redraws) << c.why;
        // Brings the page up to date after a case that did not redraw, so the next one starts from
        // a page that matches RAM.
        memory->RedrawMemoryEditor();
    }
}

TEST_F(MemoryWindowTest, AClickPutsTheCaretOnADigit) {
    auto* view = memory->editor();
    const int h = view->LineHeight();
    const qreal cw = view->charWidth();
    auto clickAt = [&](int line, int column) {
        // The 2 is the margin around the text. Aiming at the middle of a character cell keeps
        // rounding from hitting the neighbouring column or line.
        const QPoint at(static_cast<int>(2 + (column + 0.5) * cw), 2 + line * h + h / 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return memory->page().caret();
    };
    const int L = memory->page().LineLength();
    EXPECT_EQ(clickAt(1, 7), L + 6) << "a marker: the byte before's low digit";
    EXPECT_EQ(clickAt(1, 1), L + 5) << "the address: the line's first digit";
    EXPECT_EQ(clickAt(1, 60), L + 51) << "past the end: the last low digit";
    // Column 11 is the high digit of byte 2, 5 + 3 * 2, so a click on a digit is taken as it is.
    EXPECT_EQ(clickAt(0, 11), 11);
}

TEST_F(MemoryWindowTest, EditsRefreshTheRegisterViewsWhileTheRegistersWindowIsLoaded) {
    test::CountingRegisterView view;
    machine.regs.attachView(&view);
    type("5");
    EXPECT_EQ(view.changes, 0) << "not loaded: not refreshed";
    // Only this flag changes between the two halves; the view was attached all along, so attaching
    // alone brings no refresh.
    machine.frame.RegisterFormVisible = true;
    const struct {
        std::function<void()> act;
        // The order matters: the typed digit leaves the record that Undo needs in the next case.
        const char* why;
    } cases[] = {
        {[&] { type("6"); }, "a typed digit"},
        {[&] { memory->mnuUndo_Click(); }, "Undo"},
        {[&] { memory->mnuZero_Click(); }, "Zero RAM contents"},
    };
    for (const auto& c : cases) {
        view.changes = 0;
        c.act();
        EXPECT_GT(view.changes, 0) << c.why;
    }
    // The view is a local and the machine outlives it, so it is detached before it goes out of
    // scope.
    machine.regs.attachView(nullptr);
}

TEST_F(MemoryWindowTest, TheDisassemblyWindowIsKeptCurrentWhileLoaded) {
    test::RecordingDisassemblyView disassembly;
    int opened = 0;
    // Replaces the opener of the disassembly window with one that attaches the recording view and
    // sets the loaded flag, as the window checks that flag before it sends refreshes.
    frame->setOpener("disassemble", [&] {
        ++opened;
        machine.attachDisassemblyView(&disassembly);
        machine.frame.DisassemblerFormVisible = true;
    });
    type("1");
    EXPECT_EQ(disassembly.redos, 0) << "not loaded";
    // The typed 1 left the caret on byte 0's low digit, so two steps right reach byte 1's low
    // digit.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    action("mnuDisassemble")->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(disassembly.starts, std::vector<int32_t>{0x0001}) << "its start: the caret's byte";
    type("2G");
    // The 2 counts and so does the G, although G changes no byte. The 2 also moves the caret on to
    // 0002H, where the breakpoint is toggled next.
    EXPECT_EQ(disassembly.redos, 2) << "every typed character, digit or not";
    action("mnuToggleBreakpoint")->trigger();
    EXPECT_EQ(disassembly.breakpoints, std::vector<int32_t>{0x0002}) << "the caret moved on";
    memory->mnuUndo_Click();
    EXPECT_EQ(disassembly.redos, 3) << "an undone byte shows there too";

    answers.push_back(QString::fromStdString((dir / "missing.z80").string()));
    // Set up before the load, since the message box is modal and the click handler does not return
    // until it is closed.
    expectMessage();
    memory->mnuLoad_Click();
    EXPECT_EQ(disassembly.unloads, 0) << "a failed load leaves the windows as they were";
    memory->mnuZero_Click();
    // The recording view only counts the unload; it stays attached with the flag set, which is why
    // the later load can raise the count to 2.
    EXPECT_EQ(disassembly.unloads, 1) << "Zero closes it";
    WriteBytes(dir / "in.z80", {1, 2, 3});
    answers.push_back(QString::fromStdString((dir / "in.z80").string()));
    memory->mnuLoad_Click();
    EXPECT_EQ(disassembly.unloads, 2) << "so does Load";
    machine.attachDisassemblyView(nullptr);
    machine.frame.DisassemblerFormVisible = false;
}

TEST_F(MemoryWindowTest, TheCharacterColumnChangesTheLayoutAndTheWidth) {
    auto* sub = qobject_cast<QMdiSubWindow*>(memory->parentWidget());
    const int narrow = sub->width();
    key(Qt::Key_Down);
    action("mnuASCIIDisplay")->trigger();
    EXPECT_TRUE(action("mnuASCIIDisplay")->isChecked());
    // The text grows from 53 to 69 columns, 16 more for the characters of 16 bytes. Caret
    // arithmetic counts two further positions for each line, hence 71.
    EXPECT_EQ(memory->page().LineLength(), 71);
    EXPECT_EQ(line(0).size(), 69u);
    EXPECT_GT(sub->width(), narrow);
    EXPECT_EQ(memory->page().caret(), 5) << "the caret goes to the top line's first byte";
    sub->showMaximized();
    action("mnuASCIIDisplay")->trigger();
    EXPECT_EQ(line(0).size(), 53u) << "a maximized window takes the new layout all the same";
}

TEST_F(MemoryWindowTest, AResizeSetsThePageToTheLinesThatFit) {
    auto* sub = qobject_cast<QMdiSubWindow*>(memory->parentWidget());
    key(Qt::Key_Down);
    const int before = memory->PageLines();
    // Growing the height by ten line heights must add at least ten lines, whatever the font size.
    sub->resize(sub->width(), sub->height() + 10 * memory->editor()->LineHeight());
    // Lets pending resize and layout events reach the editor before the line count is read.
    QCoreApplication::processEvents();
    EXPECT_GE(memory->PageLines(), before + 10);
    EXPECT_EQ(memory->PageLines(), memory->editor()->fittingLines());
    EXPECT_EQ(scrollBar()->maximum(), 4096 - memory->PageLines());
    EXPECT_EQ(memory->page().caret(), 5);
}

// --- files ---------------------------------------------------------------------

TEST_F(MemoryWindowTest, SaveAsThenLoadRoundTripsByteForByte) {
    fillRam();
    const auto image = ram();
    const QString path = QString::fromStdString((dir / "image.z80").string());
    answers.push_back(path);
    memory->mnuSaveAs_Click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, CommonDialog::Mode::Save);
    EXPECT_EQ(requests[0].fileName, "") << "the save dialog starts with no name";
    EXPECT_EQ(requests[0].nameFilters, (QStringList{"Z80 Object Files (*.z80)", "All files (*)"}));
    EXPECT_EQ(ReadBytes(dir / "image.z80"), image);
    EXPECT_EQ(memory->windowTitle(), "Memory (" + path + ")");

    memory->mnuZero_Click();
    EXPECT_EQ(ram(), std::vector<uint8_t>(0x10000, 0));
    EXPECT_EQ(memory->windowTitle(), "Memory");
    answers.push_back(path);
    memory->mnuLoad_Click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].mode, CommonDialog::Mode::Open);
    // Zero dropped the name from the caption, yet the open dialog still offers it, so the last
    // name used is kept apart from the current file.
    EXPECT_EQ(requests[1].fileName, path) << "the open dialog starts from the last name";
    EXPECT_EQ(ram(), image);
    EXPECT_EQ(memory->windowTitle(), "Memory (" + path + ")");
    EXPECT_EQ(line(0).substr(5, 2), HexForm(image[0], 2)) << "the page shows what was loaded";
}

TEST_F(MemoryWindowTest, SaveWritesTheFileItHasAndAsksOnlyWithoutOne) {
    // No answer is queued, so the dialog that Save falls back to comes out as cancelled.
    memory->mnuSave_Click();
    EXPECT_EQ(requests.size(), 1u) << "no name yet: Save runs Save as";
    EXPECT_EQ(memory->windowTitle(), "Memory") << "cancelled: nothing changes";
    EXPECT_EQ(dir.entries(), 0u);

    WriteBytes(dir / "long.z80", std::vector<uint8_t>(70000, 0xEE));
    answers.push_back(QString::fromStdString((dir / "long.z80").string()));
    memory->mnuSaveAs_Click();
    EXPECT_EQ(ReadBytes(dir / "long.z80"), ram()) << "exactly the image, even over a longer file";
    machine.ram.poke(0x1000, 0x5A);
    memory->mnuSave_Click();
    // The two requests are the cancelled one and the Save as above; this Save adds none.
    EXPECT_EQ(requests.size(), 2u) << "Save writes the same file without asking";
    EXPECT_EQ(ReadBytes(dir / "long.z80"), ram());

    answers.push_back({});  // cancelled
    memory->mnuSaveAs_Click();
    EXPECT_EQ(memory->RAMFileName(), QString::fromStdString((dir / "long.z80").string()))
        << "a cancelled Save as keeps the name";
}

TEST_F(MemoryWindowTest, LoadEmptiesTheBreakpointsAndKeepsTheTopLine) {
    WriteBytes(dir / "short.z80", {0x3E, 0x41});
    fillRam();
    machine.frame.breakPoints.ToggleBreakPoint(0x0101);
    scrollBar()->setValue(0x10);
    key(Qt::Key_Right);
    type("F");  // an undo record that the load leaves
    answers.push_back(QString::fromStdString((dir / "short.z80").string()));
    memory->mnuLoad_Click();
    EXPECT_EQ(machine.ram.RAM(0), 0x3E);
    EXPECT_EQ(machine.ram.RAM(1), 0x41);
    EXPECT_EQ(machine.ram.RAM(2), 0) << "past the end of a short file: 0";
    EXPECT_EQ(machine.ram.RAM(0xFFFF), 0);
    EXPECT_EQ(machine.frame.breakPoints.count(), 0);
    EXPECT_EQ(memory->Start(), 0x10) << "the top line stays";
    EXPECT_EQ(memory->page().caret(), 5);
    EXPECT_EQ(line(0)[4], ' ');
    EXPECT_TRUE(action("mnuUndo")->isEnabled()) << "only typing and Undo change the record";
}

// Only a typed digit replaces the undo record and only Undo empties it, so an
// Undo after a Zero or a Load writes the typed byte's old value over them.
TEST_F(MemoryWindowTest, UndoAfterZeroOrLoadWritesTheTypedBytesOldValueBack) {
    WriteBytes(dir / "image.z80", std::vector<uint8_t>(0x10000, 0x77));
    const struct {
        std::function<void()> command;
        int after;  // the byte once the command has run
        const char* name;
    } cases[] = {
        {[&] { memory->mnuZero_Click(); }, 0x00, "Zero RAM contents"},
        {[&] {
             answers.push_back(QString::fromStdString((dir / "image.z80").string()));
             memory->mnuLoad_Click();
         },
         0x77, "Load RAM contents"},
    };
    for (const auto& c : cases) {
        machine.ram.poke(0x0012, 0x3C);
        memory->RedrawMemoryEditor();
        key(Qt::Key_Home);
        key(Qt::Key_Down);
        for (int k = 0; k < 4; ++k) key(Qt::Key_Right);
        ASSERT_EQ(memory->page().caretAddress(), 0x0012) << c.name;
        type("9");  // the high digit
        ASSERT_EQ(machine.ram.RAM(0x0012), 0x9C) << c.name;
        c.command();
        ASSERT_EQ(machine.ram.RAM(0x0012), c.after) << c.name;
        EXPECT_TRUE(action("mnuUndo")->isEnabled()) << c.name;
        memory->mnuUndo_Click();
        EXPECT_EQ(machine.ram.RAM(0x0012), 0x3C) << c.name << ": the byte before the digit";
        EXPECT_EQ(machine.ram.RAM(0x0013), c.after) << c.name << ": only that byte";
        EXPECT_EQ(line(1).substr(5 + 3 * 2, 2), "3C") << c.name;
        EXPECT_FALSE(action("mnuUndo")->isEnabled()) << c.name << ": Undo empties the record";
    }
}

TEST_F(MemoryWindowTest, AFailedLoadOrSaveSaysWhyAndChangesNothing) {
    fillRam();
    machine.frame.breakPoints.ToggleBreakPoint(0x0042);
    const auto before = ram();
    std::filesystem::create_directory(dir / "folder.z80");
    const struct {
        std::filesystem::path path;
        bool load;
        const char* why;
    } cases[] = {
        {dir / "missing.z80", true, "a file that is not there"},
        {dir / "folder.z80", true, "a folder"},
        {dir / "no" / "such" / "x.z80", false, "a folder that is not there"},
        {dir / "folder.z80", false, "a folder in the way"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a case with no message box cannot pass on the text of the
        // one before.
        message.clear();
        answers.push_back(QString::fromStdString(c.path.string()));
        expectMessage();
        if (c.load) {
            memory->mnuLoad_Click();
        } else {
            memory->mnuSaveAs_Click();
        }
        EXPECT_FALSE(message.isEmpty()) << c.why;
        EXPECT_TRUE(message.contains(QString::fromStdString(c.path.string()))) << c.why;
        EXPECT_EQ(ram(), before) << c.why;
        EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(0x0042, 1)) << c.why;
        // No case gives the window a file name, so a later case also shows that an earlier failure
        // left no name behind.
        EXPECT_EQ(memory->windowTitle(), "Memory") << c.why << ": no success caption";
        EXPECT_EQ(memory->RAMFileName(), "") << c.why;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.z80"));
}

TEST_F(MemoryWindowTest, ZeroClearsEverythingAndSaveAsksAgain) {
    fillRam();
    machine.frame.breakPoints.ToggleBreakPoint(3);
    answers.push_back(QString::fromStdString((dir / "z.z80").string()));
    memory->mnuSaveAs_Click();
    memory->mnuZero_Click();
    EXPECT_EQ(ram(), std::vector<uint8_t>(0x10000, 0));
    EXPECT_EQ(machine.frame.breakPoints.count(), 0);
    EXPECT_EQ(memory->windowTitle(), "Memory");
    EXPECT_EQ(line(0).substr(0, 10), "0000 00 00");
    memory->mnuSave_Click();
    // The first request came from Save as. The second shows that Zero dropped the file name, so
    // Save could not silently overwrite z.z80 with zeros.
    EXPECT_EQ(requests.size(), 2u) << "Save asks for a name";
}

TEST_F(MemoryWindowTest, SaveSegmentOpensOnTheCaretsAddressAndWritesTheRange) {
    fillRam();
    scrollBar()->setValue(0x123);
    // Each step goes from digit to digit and passes over the marker columns, so eight steps cross
    // four bytes, from 1230H to 1234H.
    for (int k = 0; k < 8; ++k) key(Qt::Key_Right);  // 1234H's high digit
    ASSERT_EQ(memory->page().caretAddress(), 0x1234);
    answers.push_back(QString::fromStdString((dir / "seg.z80").string()));
    QString shown[2];
    // Registered before the click below, because the dialog is modal and the handler has to run
    // while it is open.
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<frmSaveSegment*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Save Segment");
        auto* start = dialog->findChild<HexAddressBox*>("Address0");
        auto* stop = dialog->findChild<HexAddressBox*>("Address1");
        shown[0] = start->text();
        shown[1] = stop->text();
        start->setFocus();
        // The typed digits take the place of the 1234 shown, and lower case is accepted: the file
        // checked below starts at 01AFH.
        QTest::keyClicks(start, "01af");
        stop->setFocus();
        QTest::keyClicks(stop, "01BE");
        dialog->SaveClick();
    });
    memory->mnuSaveSegment_Click();
    EXPECT_EQ(shown[0], "1234");
    EXPECT_EQ(shown[1], "FFFF");
    const auto all = ram();
    // The stop address is part of the segment, so the end iterator is 01BEH + 1 and the file holds
    // 16 bytes.
    EXPECT_EQ(ReadBytes(dir / "seg.z80"),
              std::vector<uint8_t>(all.begin() + 0x01AF, all.begin() + 0x01BF));
    EXPECT_EQ(requests.back().fileName, "") << "the save dialog starts with no name";
    EXPECT_EQ(memory->RAMFileName(), "") << "a segment is not the window's file";
}

}  // namespace
}  // namespace corvalis
