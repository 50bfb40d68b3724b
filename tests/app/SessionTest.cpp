#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "app/WindowSetup.h"
#include "assembler/windows/frmAskSave.h"
#include "assembler/windows/frmAssemblerOutput.h"
#include "assembler/windows/frmAssemblerSource.h"
#include "core/Machine.h"
#include "devices/PIOObject.h"
#include "devices/windows/LEDLineObject.h"
#include "devices/windows/LampRow.h"
#include "devices/windows/PIOWindow.h"
#include "devices/windows/frmVirtualMachine.h"
#include "frame/MainForm.h"
#include "memory/windows/Memory.h"
#include "memory/windows/MemoryEditorView.h"
#include "runcontrol/windows/frmRegisters.h"
#include "support/WindowTestSupport.h"

namespace corvalis {
namespace {

using test::trigger;

// A user's session with the real program: its frame, its windows and the
// machine behind them, driven through menus, keys and buttons.
class Session : public ::testing::Test {
protected:
    void SetUp() override {
        InstallWindows(frame);
        frame.show();
    }

    template <typename W>
    W* child() const {
        return test::child<W>(frame);
    }
    static void click(QWidget* window, const char* button) {
        auto* b = window->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Types a source line by line, as the user would, Return after each.
    static void type(QPlainTextEdit* editor, const QStringList& lines) {
        editor->setFocus();
        for (const QString& line : lines) {
            QTest::keyClicks(editor, line);
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }
    // The listing line that holds text, with the caret put on it.
    static int putCaretOn(QPlainTextEdit* listing, const QString& text) {
        for (QTextBlock b = listing->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text().contains(text)) {
                QTextCursor c(b);
                listing->setTextCursor(c);
                return b.blockNumber();
            }
        }
        return -1;
    }

    // Types source into a new source window and assembles it; the listing.
    QString assemble(const QStringList& source) {
        frame.mnuNewAssemblerSource_Click();
        auto* window = child<frmAssemblerSource>();
        type(window->editor(), source);
        trigger(window, "mnuAssemble");
        frmAssemblerOutput* output = frmAssemblerOutput::Loaded(frame);
        return output ? output->findChild<QPlainTextEdit*>("ObjectText")->toPlainText() : QString();
    }
    // Opens the Registers window, lets the processor off the bus and runs it
    // at full speed.
    void run() {
        frame.mnuRegisters_Click();
        frmRegisters* registers = child<frmRegisters>();
        ASSERT_NE(registers, nullptr);
        click(registers, "Reset");
        registers->findChild<QSlider*>("Speed")->setValue(0);
    }

    Machine machine;
    MainForm frame{machine};
};

TEST_F(Session, AssembleBreakRunAndWatchMemory) {
    // 1. A program typed into a new source window, assembled.
    frame.mnuNewAssemblerSource_Click();
    auto* source = qobject_cast<frmAssemblerSource*>(frame.AssemblerWindows().at("1").data());
    ASSERT_NE(source, nullptr);
    type(source->editor(), {
                               "        ORG  0",
                               "START:  LD   A,0",
                               "LOOP:   INC  A",
                               "        LD   (DATA),A",
                               "        CP   5",
                               "        JR   NZ,LOOP",
                               "DONE:   HALT",
                               "DATA:   DB   0",
                               "        END",
                           });
    trigger(source, "mnuAssemble");
    frmAssemblerOutput* output = frmAssemblerOutput::Loaded(frame);
    ASSERT_NE(output, nullptr) << "the listing window opens";
    auto* listing = output->findChild<QPlainTextEdit*>("ObjectText");
    ASSERT_TRUE(listing->toPlainText().contains("*** ASSEMBLY SUCCESSFUL ***"))
        << listing->toPlainText().toStdString();
    const std::vector<int> code = {0x3E, 0x00, 0x3C, 0x32, 0x0B, 0x00,
                                   0xFE, 0x05, 0x20, 0xF8, 0x76, 0x00};
    for (size_t a = 0; a < code.size(); ++a) EXPECT_EQ(machine.ram.RAM(a), code[a]) << a;

    // 2. A breakpoint set on the HALT's listing line.
    ASSERT_GE(putCaretOn(listing, "HALT"), 0);
    trigger(output, "mnuToggleBreakpoint");
    EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(0x000A, 1));
    putCaretOn(listing, "HALT");
    EXPECT_TRUE(listing->textCursor().block().text().startsWith("000A*")) << "the marker shows";

    // 3. Run from the Registers window, watching the Memory window.
    frame.mnuMemoryViewer_Click();
    Memory* memory = child<Memory>();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->page().line(0).substr(5 + 3 * 0x0B, 2), "00");
    frame.mnuRegisters_Click();
    frmRegisters* registers = child<frmRegisters>();
    ASSERT_NE(registers, nullptr);
    click(registers, "Reset");  // power-on holds the bus; Reset lets the processor run
    auto* speed = registers->findChild<QSlider*>("Speed");
    ASSERT_NE(speed, nullptr);
    speed->setValue(0);
    QTRY_COMPARE_WITH_TIMEOUT(speed->value(), RunControl::kStopped, 10000);
    EXPECT_EQ(machine.ram.RAM(0x000B), 5) << "the loop ran to its end";
    EXPECT_EQ(machine.regs.A(), 5);
    EXPECT_EQ(memory->page().line(0).substr(5 + 3 * 0x0B, 2), "05")
        << "the Memory window shows the write";
    EXPECT_EQ(memory->page().line(0)[4 + 3 * 0x0A], '*') << "and the breakpoint";
}

// Exit asks the changed source first; Cancel there leaves the program as it
// was, the run included, with the front panel telling the truth about it.
TEST_F(Session, ExitCancelledAtTheSavePromptLeavesTheRunGoing) {
    frmAskSave::SetAnswerHook([] { return QString("Cancel"); });
    frame.mnuNewAssemblerSource_Click();
    auto* source = child<frmAssemblerSource>();
    type(source->editor(), {"        NOP"});
    run();
    frmRegisters* registers = child<frmRegisters>();
    auto* speed = registers->findChild<QSlider*>("Speed");
    auto* step = registers->findChild<QPushButton*>("SingleStep");

    trigger(source, "mnuExit");
    frmAskSave::SetAnswerHook(nullptr);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(source->sourceChanged());
    EXPECT_EQ(machine.run.Speed(), 0);
    EXPECT_TRUE(machine.run.TimerEnabled());
    EXPECT_EQ(speed->value(), 0) << "the slider agrees with the run";
    EXPECT_FALSE(step->isEnabled()) << "Single step stays off while it runs";
    const int pc = machine.regs.PC();
    QTRY_VERIFY_WITH_TIMEOUT(machine.regs.PC() != pc, 10000);  // the processor goes on
}

// What the user does while an assembly lets events run reaches nothing: a
// step, a typed byte and a breakpoint toggled, delivered as the windows get
// them, change nothing, and afterwards all work again.
TEST_F(Session, InputDuringAnAssemblyDoesNothing) {
    frame.mnuMemoryViewer_Click();
    Memory* memory = child<Memory>();
    ASSERT_NE(memory, nullptr);
    run();
    frmRegisters* registers = child<frmRegisters>();
    registers->findChild<QSlider*>("Speed")->setValue(RunControl::kStopped);
    auto* step = registers->findChild<QPushButton*>("SingleStep");
    ASSERT_TRUE(step->isEnabled());
    frame.mnuNewAssemblerSource_Click();
    auto* source = child<frmAssemblerSource>();
    source->editor()->setPlainText("        ORG  100H\n        NOP\n");
    ASSERT_EQ(memory->page().caretAddress(), 0);

    struct Seen {
        bool ran = false;
        int32_t pc = -1;
        bool fetchPhase = false;
        int typed = -1;
        bool marked = true;
        char marker = '*';
    } seen;
    const int32_t pc = machine.regs.PC();
    QTimer::singleShot(0, source, [&] {
        seen.ran = machine.frame.AssemblyRunning();
        QTest::mouseClick(step, Qt::LeftButton);
        seen.pc = machine.regs.PC();
        seen.fetchPhase = machine.run.FetchPhase();
        QTest::keyClick(memory->editor(), Qt::Key_7);
        seen.typed = machine.ram.RAM(0);
        trigger(memory, "mnuToggleBreakpoint");
        seen.marked = machine.frame.breakPoints.CheckBreakPoint(0, 1);
        seen.marker = memory->page().line(0)[4];
    });
    trigger(source, "mnuAssemble");
    ASSERT_TRUE(seen.ran) << "the input came during the assembly";
    EXPECT_EQ(seen.pc, pc) << "Single step ran nothing";
    EXPECT_TRUE(seen.fetchPhase);
    EXPECT_EQ(seen.typed, 0) << "the typed digit wrote nothing";
    EXPECT_FALSE(seen.marked) << "no breakpoint was set";
    EXPECT_EQ(seen.marker, ' ') << "nor shown";
    EXPECT_EQ(machine.ram.RAM(0x100), 0x00);

    QTest::mouseClick(step, Qt::LeftButton);
    EXPECT_FALSE(machine.run.FetchPhase()) << "afterwards Single step runs a phase";
    QTest::keyClick(memory->editor(), Qt::Key_7);
    EXPECT_EQ(machine.ram.RAM(0), 0x70) << "and typing writes";
    trigger(memory, "mnuToggleBreakpoint");
    EXPECT_TRUE(machine.frame.breakPoints.CheckBreakPoint(0, 1) ||
                machine.frame.breakPoints.CheckBreakPoint(1, 1))
        << "and the toggle sets a breakpoint";
}

TEST_F(Session, APioFromTheLauncherDrivesAnLedLine) {
    // 4. A PIO opened from the launcher, at port 0 with an LED line on port A.
    frame.mnuVirtualMachine_Click();
    frmVirtualMachine* launcher = frmVirtualMachine::Loaded(frame);
    ASSERT_NE(launcher, nullptr);
    click(launcher, "PIO");
    PIOWindow* pio = child<PIOWindow>();
    ASSERT_NE(pio, nullptr);
    pio->findChild<QCheckBox*>("AddressSet")->click();
    ASSERT_EQ(machine.frame.OUTPorts(0), static_cast<BusDevice*>(&pio->pio()))
        << "the PIO holds ports 0 to 3";
    const int led = pio->PeripheralConnect(0)->findText("LED Line");
    ASSERT_GE(led, 0);
    pio->PeripheralConnect(0)->setCurrentIndex(led);
    emit pio->PeripheralConnect(0)->activated(led);  // as the user's choice in the list
    auto* line = qobject_cast<LEDLineObject*>(pio->peripheralWindow(0));
    ASSERT_NE(line, nullptr);

    const QString listing = assemble({
        "        ORG  0",
        "        LD   A,0FH       ; port A in output mode",
        "        OUT  (2),A",
        "        LD   A,0A5H",
        "        OUT  (0),A",
        "        HALT",
        "        END",
    });
    ASSERT_TRUE(listing.contains("*** ASSEMBLY SUCCESSFUL ***")) << listing.toStdString();
    run();
    QTRY_COMPARE_WITH_TIMEOUT(line->LEDs()->value(), 0xA5, 10000);
    EXPECT_EQ(line->AddressLabel()->text(), "A5 (165)");
    for (int bit : {7, 5, 2, 0}) EXPECT_TRUE(line->LEDs()->lit(bit)) << bit;
    EXPECT_FALSE(line->LEDs()->lit(6));
}

}  // namespace
}  // namespace corvalis
