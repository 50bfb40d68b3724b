/*
 * Works the PIO window through its labels, lists and buttons inside a real main form, then checks
 * the window, the PIO behind it and the windows of its peripherals. The fixture leaves the machine
 * reset and stopped, so the tests move time on themselves with ClockTick and ClockStep. Most
 * clicks are made by emitting the widget's signal, and LEDs are read by comparing pictures. Later
 * tests close windows in different orders to pin down which objects outlive which, and the last
 * one runs a small program against the ports.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <initializer_list>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "devices/KeyboardPeripheral.h"
#include "devices/LedLinePeripheral.h"
#include "devices/PIOObject.h"
#include "devices/windows/DeviceImageList.h"
#include "devices/windows/HexEntryBox.h"
#include "devices/windows/KeyboardObject.h"
#include "devices/windows/KeyboardPicture.h"
#include "devices/windows/LEDLineObject.h"
#include "devices/windows/LampRow.h"
#include "devices/windows/PIOWindow.h"
#include "devices/windows/ReadyDelayBox.h"
#include "frame/MainForm.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stand in the global namespace
// beside QString. Inside corvalis it would not be found, and a failed comparison would not show
// the text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace corvalis {
namespace {

class PIOWindows : public ::testing::Test {
protected:
    // Speed is set to stopped before the reset, so nothing runs between the steps a test takes.
    // The form is shown because some tests check isVisible(), which is false for a child of a
    // hidden window.
    PIOWindows() {
        machine.run.PowerOn();
        machine.run.SetSpeed(RunControl::kStopped);
        machine.run.Reset_Click();
        frame.show();
    }

    // Indexed controls carry their index in the object name, as in ModeLabel(1), so the lookup
    // needs the exact text. A missing one is reported by that name.
    PanelLabel* label(PIOWindow* w, const QString& name) {
        auto* found = w->findChild<PanelLabel*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(PIOWindow* w, const QString& name) { return label(w, name)->text(); }
    // An LED has no state to ask for, so it counts as lit when its picture equals the lit picture
    // pixel for pixel. Both must be made for the same device pixel ratio.
    bool lit(PIOWindow* w, const QString& name) {
        return label(w, name)->pixmap().toImage() == ledOn_.toImage();
    }
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand. The ASSERT leaves only this helper, not the test that called it.
    void choose(PIOWindow* w, int port, const char* entry) {
        QComboBox* list = w->PeripheralConnect(port);
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // Lets closed windows go.
    static void flush() {
        // processEvents() alone does not carry out deleteLater() when no event loop is running, so
        // the deferred deletions are sent explicitly afterwards.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void typeInto(QWidget* target, const QString& typed) { QTest::keyClicks(target, typed); }
    void key(QWidget* target, Qt::Key code) { QTest::keyClick(target, code); }

    // The form holds a reference to the machine, so the machine is declared first and destroyed
    // last.
    Machine machine;
    MainForm frame{machine};

private:
    QPixmap ledOn_ = DeviceImageList(qApp->devicePixelRatio()).led(true);
};

TEST_F(PIOWindows, AfterLoad) {
    PIOWindow* w = PIOWindow::Open(frame);
    EXPECT_EQ(w->windowTitle(), "PIO");
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(text(w, QString("ModeLabel(%1)").arg(p)), "Mode: Output");
        const char* captions[4] = {"INT Disabled", "OR Function", "Active Low", "No Mask Follows"};
        for (int row = 0; row < 4; ++row) {
            // Controls are numbered bit + 8 * port, and the rows run down from bit 7. Row 0 is
            // control 7 on port A and 15 on port B; row 3 is 4 and 12.
            EXPECT_EQ(text(w, QString("InterruptControlLabels(%1)").arg(7 - row + 8 * p)),
                      captions[row]);
        }
        EXPECT_EQ(text(w, QString("InterruptValueLabel(%1)").arg(p)), "00 (0)");
        EXPECT_EQ(text(w, QString("ReadyData(%1)").arg(p)), "00 (0)");
        for (int bit = 0; bit < 8; ++bit) {
            EXPECT_FALSE(lit(w, QString("IOControlLEDs(%1)").arg(bit + 8 * p)));
            EXPECT_FALSE(lit(w, QString("MaskControlLEDs(%1)").arg(bit + 8 * p)));
        }
        EXPECT_FALSE(lit(w, QString("ReadyLED(%1)").arg(p)));
        EXPECT_EQ(w->PeripheralConnect(p)->currentText(), "<No Connection>");
        EXPECT_EQ(w->PeripheralConnect(p)->count(), 7);
    }
    EXPECT_EQ(w->pio().PrioritySlot(), 1);
}

TEST_F(PIOWindows, TheLauncherOpensANewPIOEachTime) {
    InstallWindows(frame);
    ASSERT_TRUE(frame.openWindow("pio"));
    ASSERT_TRUE(frame.openWindow("pio"));
    EXPECT_EQ(frame.findChildren<PIOWindow*>().size(), 2);
    EXPECT_NE(machine.frame.Priority(2), nullptr) << "the second takes the next slot";
}

TEST_F(PIOWindows, ClicksEditTheRegisters) {
    PIOWindow* w = PIOWindow::Open(frame);
    emit label(w, "ModeLabel(1)")->clicked();  // Output -> Input
    EXPECT_EQ(text(w, "ModeLabel(1)"), "Mode: Input");
    EXPECT_TRUE(lit(w, "ReadyLED(1)"));
    emit label(w, "ModeLabel(1)")->clicked();
    EXPECT_EQ(text(w, "ModeLabel(1)"), "Mode: Bit Control") << "port B skips Bidirectional";
    // Two clicks take port A from Output through Input to Bidirectional, the mode that port B has
    // just passed over.
    emit label(w, "ModeLabel(0)")->clicked();
    emit label(w, "ModeLabel(0)")->clicked();
    EXPECT_EQ(text(w, "ModeLabel(0)"), "Mode: Bidirectional");
    EXPECT_TRUE(lit(w, "ReadyLED(1)")) << "B carries a Bidirectional A's Ready";

    emit label(w, "IOControlLEDs(11)")->clicked();  // port B, bit 3
    EXPECT_EQ(w->pio().port(1).ioControl, 0x08);
    EXPECT_TRUE(lit(w, "IOControlLEDs(11)"));
    emit label(w, "InterruptControlLabels(6)")->clicked();
    EXPECT_EQ(text(w, "InterruptControlLabels(6)"), "AND Function");
    emit label(w, "InterruptControlLEDs(15)")->clicked();
    EXPECT_EQ(text(w, "InterruptControlLabels(15)"), "INT Enabled");
    // Control 9 is port B, bit 1, so the vector becomes 2.
    emit label(w, "InterruptVectorLEDs(9)")->clicked();
    EXPECT_EQ(text(w, "InterruptValueLabel(1)"), "02 (2)");

    w->ResetButton()->click();
    EXPECT_EQ(text(w, "ModeLabel(0)"), "Mode: Output");
    EXPECT_EQ(text(w, "InterruptValueLabel(1)"), "00 (0)");
    EXPECT_FALSE(lit(w, "ReadyLED(1)"));
}

TEST_F(PIOWindows, VectorEntry) {
    PIOWindow* w = PIOWindow::Open(frame);
    HexEntryBox* box = w->EnterValue();
    emit label(w, "InterruptValueLabel(0)")->clicked();
    ASSERT_TRUE(box->isVisible());
    // Letters are raised to capitals as they are typed. On Return only the low byte counts and bit
    // 0 is cleared: 1FF gives FF, then FE, which is 254.
    typeInto(box, "1ff");
    EXPECT_EQ(box->text(), "1FF");
    key(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(text(w, "InterruptValueLabel(0)"), "FE (254)");

    PanelLabel* vectorB = label(w, "InterruptValueLabel(1)");
    emit vectorB->clicked();
    // Over the value, 60 twips higher: the label's place in the window, raised.
    const QPoint expected = vectorB->mapTo(w, QPoint(0, 0)) - QPoint(0, TwipsToPixelsY(60, w));
    // manhattanLength() adds the horizontal and vertical differences, so being one pixel out in
    // both directions still passes.
    EXPECT_LE((box->pos() - expected).manhattanLength(), 2)
        << box->pos().x() << "," << box->pos().y();
    typeInto(box, "44");
    key(box, Qt::Key_Escape);
    EXPECT_EQ(text(w, "InterruptValueLabel(1)"), "00 (0)") << "Escape discards";
    emit label(w, "InterruptValueLabel(1)")->clicked();
    key(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(text(w, "InterruptValueLabel(1)"), "00 (0)") << "an empty box changes nothing";
}

TEST_F(PIOWindows, ChoosingAPeripheralOpensAFreshOne) {
    PIOWindow* w = PIOWindow::Open(frame);
    choose(w, 0, "LED Line");
    // QPointer turns null when the window is destroyed, which makes it possible to ask later
    // whether the old window has gone.
    QPointer<PeripheralWindow> first = w->peripheralWindow(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), "LED Line");
    // A delay other than the default marks this peripheral. Finding 60 again further down proves
    // that the second choice made a new one and did not reuse this one.
    static_cast<LEDLineObject*>(first.data())->ReadyDelay()->setText("7");
    choose(w, 0, "LED Line");
    flush();
    EXPECT_FALSE(first) << "the old window closes";
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 2) << "the PIO and the new LED line";
    auto* second = static_cast<LEDLineObject*>(w->peripheralWindow(0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ReadyDelay()->text(), "60");
    EXPECT_EQ(w->pio().peripheral(0), second->peripheral());
    choose(w, 0, "<No Connection>");
    flush();
    EXPECT_EQ(w->peripheralWindow(0), nullptr);
    EXPECT_EQ(w->pio().peripheral(0), nullptr);
}

TEST_F(PIOWindows, APeripheralClosedByHandGoesOnReceiving) {
    PIOWindow* w = PIOWindow::Open(frame);
    choose(w, 0, "LED Line");
    auto line = std::static_pointer_cast<LedLinePeripheral>(w->pio().peripheral(0));
    // With no delay the byte arrives within the two ticks below.
    line->SetReadyDelay(0);
    w->peripheralWindow(0)->parentWidget()->close();  // its subwindow
    flush();
    EXPECT_EQ(w->peripheralWindow(0), nullptr);
    EXPECT_EQ(w->PeripheralConnect(0)->currentText(), "LED Line");
    // Port 2 takes the control word for port A and port 0 its data, so the mode is set before the
    // byte 3CH is written.
    w->pio().ServiceIORQ_WR(2, 0x0F);
    w->pio().ServiceIORQ_WR(0, 0x3C);
    for (int i = 0; i < 2; ++i) w->pio().ClockTick(2);
    EXPECT_EQ(line->value(), 0x3C) << "delivered unseen";
    choose(w, 0, "Keyboard");  // replacing a peripheral whose window has gone
    EXPECT_NE(w->peripheralWindow(0), nullptr);
}

TEST_F(PIOWindows, ClosingThePIOLeavesItsPeripheralsOpenAndHarmless) {
    PIOWindow* w = PIOWindow::Open(frame);
    choose(w, 0, "Keyboard");
    // Only the keyboard is followed from here on. The PIO window may be destroyed by the flush, so
    // w is not used after it.
    QPointer<PeripheralWindow> keyboard = w->peripheralWindow(0);
    w->parentWidget()->close();
    flush();
    ASSERT_TRUE(keyboard) << "the keyboard stays open";
    KeyboardPicture* picture = static_cast<KeyboardObject*>(keyboard.data())->Picture1();
    QTest::keyClick(picture, 'q');  // to a PIO that has gone: nothing
    EXPECT_EQ(std::static_pointer_cast<KeyboardPeripheral>(keyboard->peripheral())->shown(), 'q');
    // Closing the window also gives up the PIO's place in the priority chain.
    EXPECT_EQ(machine.frame.Priority(1), nullptr);
}

TEST_F(PIOWindows, AProgramDrivesAnLedLineWindow) {
    PIOWindow* w = PIOWindow::Open(frame);
    w->findChild<QCheckBox*>("AddressSet")->click();
    // The program reaches the PIO through the machine's port table, so the test stops here if the
    // click on AddressSet did not enter it at port 0.
    ASSERT_EQ(machine.frame.OUTPorts(0), &w->pio());
    choose(w, 0, "LED Line");
    auto* led = static_cast<LEDLineObject*>(w->peripheralWindow(0));
    int32_t address = 0;
    for (int b : {0x3E, 0x0F, 0xD3, 0x02, 0x3E, 0x81, 0xD3, 0x00, 0x76}) {
        machine.ram.poke(address++, b);
    }
    // After the second OUT the byte is in the PIO and Ready is up, but the LED line has not taken
    // it yet.
    for (int i = 0; i < 8; ++i) machine.run.ClockStep();  // the four instructions before HALT
    EXPECT_EQ(text(w, "ReadyData(0)"), "81 (129)");
    EXPECT_TRUE(lit(w, "ReadyLED(0)"));
    EXPECT_EQ(led->AddressLabel()->text(), "00 (0)");
    // The OUT's own phase is the first after the write; the byte goes at the 32nd.
    for (int i = 0; i < 30; ++i) machine.run.ClockStep();
    EXPECT_EQ(led->AddressLabel()->text(), "00 (0)");
    // One phase in the OUT itself, 30 in the loop and this one make 32. Delivery drops Ready and
    // raises Strobe, which lasts a single step.
    machine.run.ClockStep();
    EXPECT_EQ(led->AddressLabel()->text(), "81 (129)");
    EXPECT_EQ(led->LEDs()->value(), 0x81);
    EXPECT_FALSE(lit(w, "ReadyLED(0)"));
    EXPECT_TRUE(lit(w, "StrobeLED(0)"));
    machine.run.ClockStep();
    EXPECT_FALSE(lit(w, "StrobeLED(0)"));
}

}  // namespace
}  // namespace corvalis
