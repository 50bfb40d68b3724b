/*
 * Opens the real Registers window in the main frame and works it through labels, LEDs, buttons,
 * menu items and the entry box, checking both the Machine and what the window shows. Opening the
 * window powers the processor on, so a test starts with zeroed registers, the bus granted and the
 * slider at 0. Events go straight to the widgets and take effect before the helper returns, but a
 * timed run needs the event loop, which runUntil keeps turning. Tests that let the processor run
 * click Reset first to release the bus.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <functional>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "frame/MainForm.h"
#include "runcontrol/windows/RegisterEntryBox.h"
#include "runcontrol/windows/frmRegisters.h"
#include "widgets/Twips.h"

// Failures show the text, not its bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace corvalis {
namespace {

// The frame with its openers, and the Registers window opened from its View
// menu as a user opens it.
class RegistersWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before open(), which relies on the frame being able to open the window from its
        // menu handler.
        InstallWindows(frame);
        frame.show();
        open();
    }

    void open() {
        frame.mnuRegisters_Click();
        // Looked up afresh on each opening, because closing deletes the old window and reopening
        // makes a new one.
        window = frame.findChild<frmRegisters*>();
        ASSERT_NE(window, nullptr);
    }

    void closeWindow() {
        trigger("mnuClose");
        QCoreApplication::processEvents();
        // processEvents does not deliver deferred deletes when no outer event loop is running, so
        // they are sent explicitly. Without this the window would still exist, and the QPointer
        // would still be set, when a test reopens it or checks that it has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename W = QLabel>
    W* find(const char* name) const {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        // Reports the missing name before a caller goes on to use the pointer.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) const { return find(name)->text(); }
    // The LEDs are labels whose picture property names the image shown, so a test can compare
    // LEDon or LEDoff without looking at pixels.
    QString picture(const char* name) const { return find(name)->property("picture").toString(); }

    // Sends just the press, with no release, which is enough for the labels and LEDs because they
    // answer on the press. Push buttons need a release too, so the tests use their own click()
    // instead.
    void click(const char* name) const {
        QWidget* w = find<QWidget>(name);
        const QPointF centre = QRectF(w->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    void trigger(const char* name) const {
        QAction* item = window->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }

    RegisterEntryBox* box() const { return find<RegisterEntryBox>("EnterRegisterValue"); }

    // The code and the text are separate because keys such as Escape and Backspace are known by
    // code alone and carry no text here.
    void key(int code, const QString& typed = QString()) const {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, typed);
        QApplication::sendEvent(box(), &press);
    }
    void type(const QString& keys) const {
        // Qt's codes for letters and digits equal the upper-case character, so a gives Key_A. The
        // text keeps its own case, which lets a test see the box do the upper-casing.
        for (QChar ch : keys) key(ch.toUpper().unicode(), QString(ch));
    }
    void enter() const { key(Qt::Key_Return, "\r"); }

    // Clicks the label, types the text and presses Enter.
    void entry(const char* label, const QString& keys) {
        click(label);
        type(keys);
        enter();
    }

    // Lets the run timer tick until done says so, or two seconds have passed.
    bool runUntil(const std::function<bool()>& done) const {
        QElapsedTimer clock;
        clock.start();
        // Each pass handles events for at most about 5 ms, so the condition is looked at often and
        // the wait ends soon after it holds.
        while (!done() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Asked once more, so running out of time returns false and the caller's ASSERT_TRUE
        // fails.
        return done();
    }

    // Declared before the frame that is built on it, so it is also destroyed after the frame.
    Machine machine;
    MainForm frame{machine};
    // Becomes null by itself when the window is deleted, which is how the closing test sees that
    // it was unloaded.
    QPointer<frmRegisters> window;
};

TEST_F(RegistersWindow, LoadingPowersTheProcessorOn) {
    // SetUp has already opened the window once, so it is closed, the state is changed behind it,
    // and a second opening has something to clear.
    closeWindow();
    machine.regs.SetRegA(0x12);
    machine.regs.SetRegBC(0x1234);
    machine.regs.SetRegSP(0x8000);
    machine.regs.SetIFF1(true);
    machine.regs.setFPVLetter('P');
    // The low byte comes first, so 34H then 12H read as the word 1234H. After loading, BC is 0 and
    // its index label therefore shows this word, not the 1234H that BC held before.
    machine.ram.poke(0x0000, 0x34);
    machine.ram.poke(0x0001, 0x12);
    // Moves the port labels away from port 0, so that their return to 0 is visible.
    machine.ReadINPort(7);
    open();

    EXPECT_TRUE(machine.frame.RegisterFormVisible);
    EXPECT_EQ(window->windowTitle(), "Z80 registers");
    for (const char* name : {"RegADecValue", "RegBCDecValue", "RegSPDecValue", "RegIDecValue",
                             "RegRDecValue", "RegAtDecValue", "INPortDecValue"}) {
        EXPECT_EQ(text(name), "0") << name;
    }
    EXPECT_EQ(text("RegAHexValue"), "00");
    EXPECT_EQ(text("RegSPHexValue"), "0000");
    EXPECT_EQ(text("RegPCHexValue"), "0000");
    EXPECT_EQ(text("RegBCIndexValue"), "(BC) = 1234") << "the word at 0000H: RAM is not cleared";
    EXPECT_EQ(text("INPortHexValue"), "00") << "the port labels show port 0 again";
    EXPECT_EQ(text("INPortIndexValue"), "(Port) = 00");
    EXPECT_EQ(text("RegFPVLabel"), "V");
    EXPECT_EQ(text("CurrentInstruction"), "<Unknown>");
    EXPECT_EQ(picture("BusackLED"), "LEDon");
    for (const char* led :
         {"M1LED", "HaltLED", "INTLED", "NMILED", "IFF1Bit", "RegABit(4)", "RegFBit(0)"}) {
        EXPECT_EQ(picture(led), "LEDoff") << led;
    }
    EXPECT_FALSE(find<QPushButton>("SingleStep")->isEnabled());
    EXPECT_FALSE(find<QTimer>("Timer1")->isActive());
    EXPECT_EQ(find<QSlider>("Speed")->value(), 0);
    EXPECT_FALSE(box()->isVisible());
    // The expected size is in twips and is converted for this window, so the check holds at any
    // screen resolution.
    EXPECT_EQ(window->size(), TwipsToPixels(QSize(9660, 4905), window));
}

TEST_F(RegistersWindow, ItsMenusStandInTheFrameWhileItIsActive) {
    QStringList titles;
    for (QAction* a : frame.menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Window", "&Tools", "&Help"}));

    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const Item items[] = {
        {"mnuClose", "&Close", "Ctrl+F4"},
        {"mnuINBreak", "Break before &IN", ""},
        {"mnuOUTBreak", "Break before &OUT", ""},
        {"mnuRAMWriteBreak", "Break before RAM &Write", ""},
    };
    for (const Item& i : items) {
        QAction* a = window->findChild<QAction*>(i.name);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), i.caption) << i.name;
        // An empty shortcut string makes an empty key sequence, which matches an action with no
        // shortcut.
        EXPECT_EQ(a->shortcut(), QKeySequence(i.shortcut)) << i.name;
    }
    QMenu* view = window->findChild<QMenu*>("mnuView");
    QAction* registers = view->actions().last();
    EXPECT_EQ(registers->text(), "&Registers");
    EXPECT_TRUE(registers->isChecked());
    // Triggering a checkable action normally flips its mark, so the window has to keep it set for
    // the next check to hold.
    registers->trigger();
    EXPECT_TRUE(registers->isChecked()) << "choosing it only brings the window to the front";
    EXPECT_EQ(frame.findChildren<frmRegisters*>().size(), 1);

    QMenu* windows = window->findChild<QMenu*>("mnuWindow");
    // The list is filled when the menu is about to open. The signal is sent by hand, as no menu is
    // popped up here.
    emit windows->aboutToShow();
    ASSERT_EQ(windows->actions().size(), 1);
    // Compares just the end of the text, which leaves room for something in front of the title.
    EXPECT_TRUE(windows->actions()[0]->text().endsWith("Z80 registers"));

    closeWindow();
    titles.clear();
    for (QAction* a : frame.menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Help"})) << "the frame's menus come back";
}

TEST_F(RegistersWindow, LabelsShowTheTextForms) {
    struct Case {
        const char* why;
        std::function<void(Machine&)> act;
        const char* label;
        const char* shown;
    };
    // The rows run in order on one machine and some build on earlier ones: C shows 80AB because
    // the row before it put 80H in B, and DEt shows 255 * 256 = 65280 from the D half alone.
    // Several values are too wide on purpose: 65541 wraps to PC 0005, port 1FEH to FE and the byte
    // 1A5H to A5.
    const Case cases[] = {
        {"A signed", [](Machine& m) { m.regs.SetRegA(-1); }, "RegADecValue", "255 (-1)"},
        {"A hex", [](Machine& m) { m.regs.SetRegA(10); }, "RegAHexValue", "0A"},
        {"A at 127 is plain", [](Machine& m) { m.regs.SetRegA(127); }, "RegADecValue", "127"},
        {"B shows BC", [](Machine& m) { m.regs.SetRegB(0x80); }, "RegBCDecValue", "32768 (-32768)"},
        {"C shows BC's hex", [](Machine& m) { m.regs.SetRegC(0xAB); }, "RegBCHexValue", "80AB"},
        {"primed plain", [](Machine& m) { m.regs.SetRegDt(0xFF); }, "RegDtDecValue", "255"},
        {"primed pair plain", [](Machine& m) { m.regs.SetRegDt(0xFF); }, "RegDEtDecValue", "65280"},
        {"SP plain", [](Machine& m) { m.regs.SetRegSP(-2); }, "RegSPDecValue", "65534"},
        {"PC hex", [](Machine& m) { m.regs.SetRegPC(65541); }, "RegPCHexValue", "0005"},
        {"R", [](Machine& m) { m.regs.SetRegR(0x7F); }, "RegRHexValue", "7F"},
        {"HL's word wraps",
         [](Machine& m) {
             // The low byte lies at the top of memory and the high byte at 0000H, so the label
             // must wrap the address to read 1234.
             m.ram.poke(0xFFFF, 0x34);
             m.ram.poke(0x0000, 0x12);
             m.regs.SetRegHL(0xFFFF);
         },
         "RegHLIndexValue", "(HL) = 1234"},
        {"IX's word",
         [](Machine& m) {
             m.ram.poke(0x1000, 0xCD);
             m.ram.poke(0x1001, 0xAB);
             m.regs.SetRegIX(0x1000);
         },
         "RegIXIndexValue", "(IX) = ABCD"},
        {"CheckRegisterViews reads RAM again",
         [](Machine& m) {
             m.regs.SetRegDE(0x3000);
             // Written after DE is set, unlike the rows above, so the label cannot have picked it
             // up when the register changed. The byte at 3001H is 0, which gives 0077.
             m.ram.poke(0x3000, 0x77);
             m.CheckRegisterViews();
         },
         "RegDEIndexValue", "(DE) = 0077"},
        {"parity letter", [](Machine& m) { m.regs.SetParityFlag(3); }, "RegFPVLabel", "P"},
        {"IN port", [](Machine& m) { m.ReadINPort(0x1FE); }, "INPortHexValue", "FE"},
        {"IN port byte", [](Machine& m) { m.SetINPortValue(0x3C); }, "INPortIndexValue",
         "(Port) = 3C"},
        {"OUT port", [](Machine& m) { m.SelectOUTPort(200); }, "OUTPortDecValue", "200"},
        {"OUT byte",
         [](Machine& m) {
             m.SelectOUTPort(5);
             m.WriteOUTPort(0x1A5);
         },
         "OUTPortIndexValue", "(Port) = A5"},
    };
    for (const Case& c : cases) {
        c.act(machine);
        EXPECT_EQ(text(c.label), c.shown) << c.why;
    }
    // 28H is 20H + 08H, so bits 5 and 3 light and the other six stay dark.
    machine.regs.SetRegF(0x28);
    for (int bit = 0; bit < 8; ++bit) {
        const QByteArray name = "RegFBit(" + QByteArray::number(bit) + ")";
        EXPECT_EQ(picture(name), bit == 5 || bit == 3 ? "LEDon" : "LEDoff") << name.constData();
    }
    machine.regs.setLamp(Lamp::Halt, true);
    EXPECT_EQ(picture("HaltLED"), "LEDon");
}

TEST_F(RegistersWindow, LedClicksFlipBitsAndLatches) {
    machine.regs.SetRegA(0x80);
    // Bit 7 is 80H, the one bit set in A, so the first click gives 00H and the second brings 80H
    // back, shown with its signed form.
    click("RegABit(7)");
    EXPECT_EQ(machine.regs.A(), 0x00);
    EXPECT_EQ(text("RegADecValue"), "0");
    click("RegABit(7)");
    EXPECT_EQ(machine.regs.A(), 0x80);
    EXPECT_EQ(text("RegADecValue"), "128 (-128)");
    EXPECT_EQ(picture("RegABit(7)"), "LEDon");

    click("RegFBit(5)");
    EXPECT_EQ(machine.regs.F(), 0x20) << "bits no flag routine sets can be clicked on";
    click("RegFtBit(0)");
    EXPECT_EQ(machine.regs.Ft(), 0x01);
    // Bit 3 adds 08H to L while H stays 0, so the pair reads 0008.
    click("RegLBit(3)");
    EXPECT_EQ(machine.regs.L(), 0x08);
    EXPECT_EQ(text("RegHLHexValue"), "0008") << "the pair follows its half";

    click("IFF1Bit");
    EXPECT_TRUE(machine.regs.IFF1());
    EXPECT_FALSE(machine.regs.IFF2()) << "the latches toggle on their own";
    EXPECT_EQ(picture("IFF1Bit"), "LEDon");
    // Only IMFb may change; its neighbour IMFa is checked to stay off.
    click("IMFbBit");
    EXPECT_FALSE(machine.regs.IMFa());
    EXPECT_TRUE(machine.regs.IMFb());
    click("IFF1Bit");
    EXPECT_FALSE(machine.regs.IFF1());
}

TEST_F(RegistersWindow, EntryOpensOverTheLabelsDigits) {
    struct Case {
        const char* label;
        const char* key;
        QPoint twips;  // the box's place in the window
    };
    // The places are left as sums so their parts stay visible; RegADecValue, for example, comes to
    // 90 across and 360 down in twips. Both sides go through TwipsToPixels for this window, so
    // rounding is the same.
    const Case cases[] = {
        {"RegADecValue", "a dec", {15 + 75, -15 + 435 - 60}},
        {"RegAHexValue", "a hex", {15 + 1455 - 390, -15 + 435 - 60}},
        {"RegBCIndexValue", "bc idx", {3585 + 765 + 330, 705 + 180 - 60}},
        {"RegHLtHexValue", "hlt hex", {8415 + 675 - 200, 2145 + 435 - 60}},
        {"RegPCHexValue", "pc", {15 + 150 - 120, 4050 + 435 - 60}},
        {"RegIHexValue", "i hex", {2205 + 825 - 330, 4050 + 435 - 60}},
        {"INPortIndexValue", "in idx", {4845 + 270 + 260, 4050 + 210 - 60}},
        {"OUTPortHexValue", "out hex", {6045 + 825 - 300, 4050 + 435 - 60}},
    };
    for (const Case& c : cases) {
        // The box is not closed between rows, so from the second row on this also tests that an
        // open entry moves to the new label and takes its key.
        click(c.label);
        EXPECT_TRUE(box()->isVisible()) << c.label;
        EXPECT_EQ(window->EntryKey(), c.key) << c.label;
        EXPECT_EQ(box()->pos(), TwipsToPixels(c.twips, window)) << c.label;
    }
    EXPECT_EQ(box()->size(), TwipsToPixels(QSize(600, 285), window));
    for (const char* silent :
         {"RegRDecValue", "RegRHexValue", "OUTPortIndexValue", "CurrentInstruction"}) {
        // Closes the box first, including the one left open by the last row above, so a visible
        // box afterwards could only come from the click.
        key(Qt::Key_Escape);
        click(silent);
        EXPECT_FALSE(box()->isVisible()) << silent << " answers no click";
    }
}

TEST_F(RegistersWindow, EntryFiltersKeysAndWrites) {
    // -1 is kept to eight bits, giving FFH, and the label shows it in both forms.
    entry("RegADecValue", "-1");
    EXPECT_EQ(machine.regs.A(), 0xFF);
    EXPECT_EQ(text("RegADecValue"), "255 (-1)");
    EXPECT_FALSE(box()->isVisible());
    EXPECT_TRUE(box()->text().isEmpty()) << "the box is emptied after Enter";

    click("RegBHexValue");
    type("aG-f");
    EXPECT_EQ(box()->text(), "AF") << "hex: letters upper-cased, G and - dropped";
    enter();
    EXPECT_EQ(machine.regs.B(), 0xAF);

    click("RegCDecValue");
    // The x is dropped, while the final minus stays until Backspace removes it, leaving 12 for
    // Escape to discard.
    type("1x2-");
    EXPECT_EQ(box()->text(), "12-") << "dec: letters dropped, - passes anywhere";
    key(Qt::Key_Backspace);
    EXPECT_EQ(box()->text(), "12");
    key(Qt::Key_Escape);
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(machine.regs.C(), 0) << "Esc writes nothing";
    EXPECT_TRUE(box()->text().isEmpty());

    click("RegDDecValue");
    enter();
    EXPECT_FALSE(box()->isVisible()) << "Enter on an empty box closes it";
    EXPECT_EQ(machine.regs.D(), 0);

    // Moving the open entry to another label keeps the text for the new key.
    click("RegEDecValue");
    type("12");
    click("RegEtHexValue");
    EXPECT_EQ(box()->text(), "12");
    // The text typed for E in decimal is now read under the key of Et, which is hex, so 12 becomes
    // 12H and E itself is not written.
    enter();
    EXPECT_EQ(machine.regs.Et(), 0x12);
    EXPECT_EQ(machine.regs.E(), 0);

    // 70000 - 65536 = 4464, which is 1170H.
    entry("RegBCDecValue", "70000");
    EXPECT_EQ(machine.regs.BC(), 0x1170);
    // This is 2 to the power 32, one more than 32 bits can hold. BC keeps the 1170H of the entry
    // before, so neither B nor C was written.
    entry("RegBCDecValue", "4294967296");
    EXPECT_EQ(machine.regs.BC(), 0x1170) << "a pair entry past 32 bits writes neither half";

    // With HL at the last address the word entry must wrap: the low byte 34H goes to FFFFH and the
    // high byte 12H to 0000H.
    machine.regs.SetRegHL(0xFFFF);
    entry("RegHLIndexValue", "1234");
    EXPECT_EQ(machine.ram.RAM(0xFFFF), 0x34);
    EXPECT_EQ(machine.ram.RAM(0x0000), 0x12);
    EXPECT_EQ(text("RegHLIndexValue"), "(HL) = 1234") << "the word label shows the write";

    // -1 becomes port 255. The byte entry after it depends on this, since 5a goes into the table
    // at the port selected at that moment.
    entry("INPortDecValue", "-1");
    EXPECT_EQ(text("INPortDecValue"), "255");
    EXPECT_EQ(text("INPortHexValue"), "FF");
    entry("INPortIndexValue", "5a");
    EXPECT_EQ(machine.ports.INPortTable[0xFF], 0x5A);
    EXPECT_EQ(text("INPortIndexValue"), "(Port) = 5A");
    entry("OUTPortHexValue", "10");
    EXPECT_EQ(machine.ports.OUTPortNumber, 0x10);
    EXPECT_EQ(text("OUTPortDecValue"), "16");
    // 300 - 256 = 44, which is 2CH.
    entry("RegIDecValue", "300");
    EXPECT_EQ(machine.regs.I(), 0x2C);
}

TEST_F(RegistersWindow, PastedTextIsFilteredLikeTypedText) {
    click("RegSPHexValue");
    // The g, the minus, the h and the space are dropped and the rest is upper-cased. That leaves
    // five digits, more than SP holds, so Enter keeps the low sixteen bits, 23ABH.
    QApplication::clipboard()->setText("1g2-h3 ab");
    box()->paste();
    EXPECT_EQ(box()->text(), "123AB");
    enter();
    EXPECT_EQ(machine.regs.SP(), 0x23AB);

    click("RegIXDecValue");
    type("5");
    // Puts the caret in front of the 5, so the pasted -1 lands before it and the x is dropped. The
    // entry -15 is then 65536 - 15 = 65521, or FFF1H.
    box()->setCursorPosition(0);
    QApplication::clipboard()->setText("-1x");
    box()->paste();
    EXPECT_EQ(box()->text(), "-15") << "only the pasted stretch is filtered, at the caret";
    enter();
    EXPECT_EQ(machine.regs.IX(), 0xFFF1);
}

TEST_F(RegistersWindow, PCEntryRunsAFetchPhaseEvenWhileTheBusIsGranted) {
    // Makes sure the bus is still granted from power-on, since otherwise the test would not show
    // what its name says.
    ASSERT_TRUE(machine.Busack());
    // The entry sets PC to 10H and fetches at once, so PC ends at 11H, R has counted one fetch and
    // the execute phase is due next.
    entry("RegPCHexValue", "10");
    EXPECT_EQ(machine.regs.PC(), 0x11) << "past the NOP at 0010H";
    EXPECT_EQ(machine.regs.R(), 1);
    EXPECT_FALSE(machine.run.FetchPhase());
    EXPECT_EQ(text("CurrentInstruction"), "NOP");
    EXPECT_EQ(picture("M1LED"), "LEDon");
}

TEST_F(RegistersWindow, ButtonsDriveTheProcessorLines) {
    QSlider* speed = find<QSlider>("Speed");
    QTimer* timer = find<QTimer>("Timer1");
    QPushButton* step = find<QPushButton>("SingleStep");

    // The NMI is raised while the bus is still granted, which gives the Reset below a lit lamp to
    // clear.
    find<QPushButton>("NMI")->click();
    EXPECT_EQ(picture("NMILED"), "LEDon");
    EXPECT_TRUE(machine.run.NMIPending());

    find<QPushButton>("Reset")->click();
    EXPECT_EQ(picture("BusackLED"), "LEDoff");
    EXPECT_EQ(picture("NMILED"), "LEDoff") << "Reset clears the NMI";
    EXPECT_TRUE(timer->isActive()) << "with the slider at 0 Reset starts a run at once";
    EXPECT_EQ(timer->interval(), 1);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);

    speed->setValue(3);
    EXPECT_EQ(timer->interval(), 120);
    EXPECT_TRUE(timer->isActive());
    // The bus was released by Reset, so stopping the timer also enables Single step, which the
    // clicks below need.
    speed->setValue(25);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(step->isEnabled());

    // One click runs one phase: the first fetches the NOP at 0000H, moving PC to 1 and lighting
    // M1, and the second executes it and puts M1 out.
    step->click();
    EXPECT_FALSE(machine.run.FetchPhase());
    EXPECT_EQ(machine.regs.PC(), 1);
    EXPECT_EQ(picture("M1LED"), "LEDon");
    step->click();
    EXPECT_TRUE(machine.run.FetchPhase());
    EXPECT_EQ(picture("M1LED"), "LEDoff");

    step->click();  // fetched, not executed: Bus Req finishes it first
    find<QPushButton>("BusRequest")->click();
    EXPECT_TRUE(machine.run.FetchPhase());
    EXPECT_EQ(picture("BusackLED"), "LEDon");
    EXPECT_FALSE(step->isEnabled());
    find<QPushButton>("BusRequest")->click();
    EXPECT_EQ(picture("BusackLED"), "LEDoff");
    EXPECT_TRUE(step->isEnabled()) << "released with the slider at 25";
    EXPECT_FALSE(timer->isActive());
}

TEST_F(RegistersWindow, ABreakpointStopsARun) {
    // RAM holds only NOPs, so after Reset the run goes one address at a time from 0000H to the
    // breakpoint at 0005H.
    machine.frame.breakPoints.ToggleBreakPoint(0x0005);
    find<QPushButton>("Reset")->click();
    // A stop shows itself by moving the speed to 25, so that is the condition to wait for. The
    // fetch at 0005H has already moved PC on to 6, and the execute phase is still due.
    ASSERT_TRUE(runUntil([&] { return machine.run.Speed() == 25; }));
    EXPECT_EQ(find<QSlider>("Speed")->value(), 25) << "the stop moves the slider";
    EXPECT_FALSE(find<QTimer>("Timer1")->isActive());
    EXPECT_TRUE(find<QPushButton>("SingleStep")->isEnabled());
    EXPECT_EQ(machine.regs.PC(), 6) << "stopped after fetching the instruction at the breakpoint";
    EXPECT_FALSE(machine.run.FetchPhase());
}

TEST_F(RegistersWindow, EachBreakBeforeItemStopsARun) {
    struct Case {
        const char* item;
        std::vector<uint8_t> instruction;  // put at 0004H, after four NOPs
        const char* text;
    };
    const Case cases[] = {
        {"mnuINBreak", {0xDB, 0x10}, "IN   A,(10H)"},
        {"mnuOUTBreak", {0xD3, 0x10}, "OUT  (10H),A"},
        {"mnuRAMWriteBreak", {0x77}, "LD   (HL),A"},
    };
    for (const Case& c : cases) {
        // Clears the last row's instruction and leaves NOPs at 0000H to 0003H, so the run meets
        // nothing else before 0004H.
        machine.ram.zero();
        for (size_t k = 0; k < c.instruction.size(); ++k)
            machine.ram.poke(4 + static_cast<int>(k), c.instruction[k]);
        trigger(c.item);
        EXPECT_TRUE(window->findChild<QAction*>(c.item)->isChecked()) << c.item;
        // The stop in the row before left the slider at 25, where Reset would wait for Single step
        // instead of starting a run.
        find<QSlider>("Speed")->setValue(0);
        find<QPushButton>("Reset")->click();
        ASSERT_TRUE(runUntil([&] { return machine.run.Speed() == 25; })) << c.item;
        // The stop comes after the whole instruction has been fetched, so PC is 4 + 2 = 6 for IN
        // and OUT and 4 + 1 = 5 for the one-byte LD.
        EXPECT_EQ(machine.regs.PC(), 4 + static_cast<int>(c.instruction.size())) << c.item;
        EXPECT_EQ(text("CurrentInstruction"), c.text) << c.item;
        // Unchecked again, so the next row is stopped by its own item and not by this one.
        trigger(c.item);
        EXPECT_FALSE(window->findChild<QAction*>(c.item)->isChecked()) << c.item;
    }
}

TEST_F(RegistersWindow, ClosingStopsTheRunAndKeepsTheState) {
    find<QPushButton>("Reset")->click();
    // The run must really be going, or the checks after closing would prove nothing about stopping
    // it.
    ASSERT_TRUE(find<QTimer>("Timer1")->isActive());
    machine.regs.SetINTPending(true);
    machine.regs.SetRegA(0x42);
    closeWindow();
    EXPECT_TRUE(window.isNull()) << "closing unloads the window";
    EXPECT_FALSE(machine.frame.RegisterFormVisible);
    EXPECT_FALSE(machine.run.TimerEnabled());
    // The registers hold a pointer to their view, so it must be cleared before the window is
    // deleted, or a later register change would call into a window that no longer exists.
    EXPECT_EQ(machine.regs.view(), nullptr);
    // PC is read after closing and compared once pending events have been handled, so a timer
    // still alive would show up as a moved PC.
    const int pc = machine.regs.PC();
    QCoreApplication::processEvents();
    EXPECT_EQ(machine.regs.PC(), pc) << "no phase runs once the window has gone";

    open();
    EXPECT_TRUE(machine.Busack()) << "reopening powers on again";
    // Closing leaves the 42H in A alone; it is the power-on of the new window that clears it,
    // while the interrupt request latch survives both.
    EXPECT_EQ(machine.regs.A(), 0);
    EXPECT_TRUE(machine.regs.INTPending()) << "a request raised meanwhile is still pending";
}

}  // namespace
}  // namespace corvalis
