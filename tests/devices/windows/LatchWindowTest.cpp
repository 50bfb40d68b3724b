/*
 * Opens latch windows from the main form and works them with mouse presses and short Z80 programs.
 * A test sets the switches, ticks Set to claim the port, then runs OUT and IN and compares the
 * LEDs, the labels and register A. All latches of a test share one Machine, so they also compete
 * for ports. A latch must give its port back when a switch moves, when its window closes and when
 * the whole form goes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "devices/LatchObject.h"
#include "devices/windows/LatchWindow.h"
#include "frame/MainForm.h"
#include "support/WindowTestSupport.h"

// Failures show the text, not its bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace corvalis {
namespace {

// The frame with its openers; latches opened as the launcher opens them, and
// a stopped processor that runs the programs the tests load.
class LatchWindows : public ::testing::Test {
protected:
    // The openers are installed before any openWindow call. The processor is left stopped, so it
    // moves only when run() steps it.
    void SetUp() override {
        InstallWindows(frame);
        frame.show();
        machine.run.PowerOn();
        machine.run.SetSpeed(RunControl::kStopped);
        machine.run.Reset_Click();
    }

    LatchWindow* open() {
        EXPECT_TRUE(frame.openWindow("latch"));
        return test::newestChild<LatchWindow>(frame);
    }
    void close(LatchWindow* window) {
        window->parentWidget()->close();
        // The window is deleted through the event queue, and only then is its port free. The
        // caller's pointer is dead afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Looks a child up by object name. EXPECT is used because ASSERT needs a function that returns
    // void, so after a failure the caller is handed the null pointer.
    template <typename W = QWidget>
    static W* find(LatchWindow* window, const QString& name) {
        W* w = window->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static QString text(LatchWindow* window, const QString& name) {
        return find<QLabel>(window, name)->text();
    }
    static QString picture(LatchWindow* window, const QString& name) {
        return find(window, name)->property("picture").toString();
    }
    static void click(QWidget* w) {
        const QPointF centre = QRectF(w->rect()).center();
        // A press without a release, enough for the LEDs and switches. Check boxes go through
        // click() instead, as they act on the release.
        QMouseEvent press(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    static void clickSet(LatchWindow* window) { find<QCheckBox>(window, "AddressSet")->click(); }
    // The address on the switches, as a user sets it.
    static void setAddress(LatchWindow* window, int address) {
        for (int bit = 0; bit < 8; ++bit) {
            // A click toggles, so this gives the right address only from switches that are all
            // off. For 7EH it clicks switches 1 to 6.
            if (address >> bit & 1) click(find(window, QString("Image1(%1)").arg(bit)));
        }
    }
    // The eight LEDs as a byte.
    static int leds(LatchWindow* window) {
        int value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (picture(window, QString("LEDs(%1)").arg(bit)) == "LEDon") value |= 1 << bit;
        }
        return value;
    }

    // Runs the bytes from 0000H, one instruction each two phases.
    void run(std::initializer_list<int> bytes, int instructions) {
        int32_t address = 0;
        for (int b : bytes) machine.ram.poke(address++, b);
        machine.regs.SetRegPC(0);
        for (int k = 0; k < 2 * instructions; ++k) machine.run.ClockStep();
    }

    Machine machine;
    // Declared after machine, so the form and its latches are destroyed while the machine still
    // exists.
    MainForm frame{machine};
};

TEST_F(LatchWindows, OpensDarkAtAddressZero) {
    LatchWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Latch");
    // In this window "AddressLabel" shows the value held and "Label2" the port address, as the
    // next test makes clear with two different numbers.
    EXPECT_EQ(text(window, "AddressLabel"), "00 (0)");
    EXPECT_EQ(text(window, "Label2"), "00 (0)");
    EXPECT_EQ(leds(window), 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(picture(window, QString("Image1(%1)").arg(k)), "DIPoff");
    EXPECT_EQ(find<QCheckBox>(window, "Latch")->text(), "Latch");
    auto* set = find<QCheckBox>(window, "AddressSet");
    EXPECT_EQ(set->text(), "&Set");
    EXPECT_TRUE(set->isEnabled());
    EXPECT_FALSE(set->isChecked());
    EXPECT_EQ(machine.frame.Components.size(), 1u);
}

// OUT A to the latch's port lights the LEDs; IN A reads the value back.
TEST_F(LatchWindows, OutAndInThroughTheProcessor) {
    LatchWindow* window = open();
    // The address is set before Set is ticked, because moving a switch afterwards would give up
    // the port.
    setAddress(window, 0x7E);
    EXPECT_EQ(text(window, "Label2"), "7E (126)");
    clickSet(window);
    // A is cleared between OUT and IN, so the A5H found at the end can only have come from the
    // latch.
    run({0x3E, 0xA5,   // LD A,A5H
         0xD3, 0x7E,   // OUT (7EH),A
         0x3E, 0x00,   // LD A,00H
         0xDB, 0x7E},  // IN A,(7EH)
        4);
    EXPECT_EQ(leds(window), 0xA5);
    EXPECT_EQ(text(window, "AddressLabel"), "A5 (165)");
    EXPECT_EQ(machine.regs.A(), 0xA5);
}

TEST_F(LatchWindows, HeldItKeepsItsValueAgainstOutButNotAgainstAClick) {
    LatchWindow* window = open();
    clickSet(window);
    run({0x3E, 0x0F, 0xD3, 0x00}, 2);  // LD A,0FH; OUT (00H),A
    find<QCheckBox>(window, "Latch")->click();
    // A holds F0H when IN runs, so reading 0FH proves that the latch answered with its old value.
    run({0x3E, 0xF0, 0xD3, 0x00, 0xDB, 0x00}, 3);  // 0F0H out, then IN A,(00H)
    EXPECT_EQ(leds(window), 0x0F);
    EXPECT_EQ(machine.regs.A(), 0x0F) << "IN reads the held value";

    // The click adds bit 7 to 0FH, giving 8FH or 143, even while the latch is held. The IN that
    // follows must read the new value.
    click(find(window, "LEDs(7)"));
    EXPECT_EQ(leds(window), 0x8F);
    EXPECT_EQ(text(window, "AddressLabel"), "8F (143)");
    run({0xDB, 0x00}, 1);
    EXPECT_EQ(machine.regs.A(), 0x8F);
}

TEST_F(LatchWindows, WithoutSetTheProcessorsOwnPortTablesAnswer) {
    LatchWindow* window = open();
    // The switches stand at 00H, the port written to, but Set is not ticked, so the OUT passes the
    // latch by.
    run({0x3E, 0x55, 0xD3, 0x00}, 2);
    EXPECT_EQ(leds(window), 0);
}

TEST_F(LatchWindows, TwoLatchesOnOnePortTheFirstToSetHoldsIt) {
    LatchWindow* first = open();
    LatchWindow* second = open();
    clickSet(first);
    auto* secondSet = find<QCheckBox>(second, "AddressSet");
    EXPECT_FALSE(secondSet->isEnabled());
    // click() on a disabled button does nothing, so the box must stay clear.
    secondSet->click();
    EXPECT_FALSE(secondSet->isChecked());
    run({0x3E, 0x42, 0xD3, 0x00}, 2);
    EXPECT_EQ(leds(first), 0x42);
    EXPECT_EQ(leds(second), 0);

    close(first);
    // The second latch may now claim the port but does not get it by itself: port 0 is empty until
    // its Set is ticked.
    EXPECT_TRUE(secondSet->isEnabled()) << "the closed latch gave the port back";
    EXPECT_EQ(machine.frame.OUTPorts(0), nullptr);
    EXPECT_EQ(machine.frame.Components.size(), 1u);
}

TEST_F(LatchWindows, AClaimedLatchLosesItsPortWhenASwitchMoves) {
    LatchWindow* window = open();
    clickSet(window);
    // Switch 3 is worth 8, so the address moves from 00H to 08H. Set is cleared and the old port
    // is freed.
    click(find(window, "Image1(3)"));
    EXPECT_EQ(text(window, "Label2"), "08 (8)");
    EXPECT_EQ(picture(window, "Image1(3)"), "DIPon");
    EXPECT_FALSE(find<QCheckBox>(window, "AddressSet")->isChecked());
    EXPECT_EQ(machine.frame.OUTPorts(0), nullptr);
}

TEST_F(LatchWindows, ClosingTheFrameGivesThePortsBack) {
    {
        // A second machine, declared outside the inner block so that it outlives its form. Its
        // component list can then be read after the form and its latch are destroyed.
        Machine other;
        {
            MainForm otherFrame(other);
            InstallWindows(otherFrame);
            otherFrame.openWindow("latch");
            ASSERT_EQ(other.frame.Components.size(), 1u);
        }
        EXPECT_EQ(other.frame.Components.size(), 0u);
    }
}

}  // namespace
}  // namespace corvalis
