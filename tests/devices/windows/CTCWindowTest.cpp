/*
 * Operates the CTC window inside a real MainForm with synthesized clicks and keys, and compares
 * the labels, LEDs and link pictures with the chip behind them. Some tests write to the chip
 * directly and expect the window to follow; others click and expect the chip to change. Each test
 * starts with a new machine, main form and CTC window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "devices/windows/CTCWindow.h"
#include "devices/windows/HexEntryBox.h"
#include "frame/MainForm.h"
#include "support/WindowTestSupport.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

// Google Test finds PrintTo by argument-dependent lookup, so it is declared in the global
// namespace beside QString; inside corvalis it would be missed.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace corvalis {
namespace {

class CTCWindowTest : public ::testing::Test {
protected:
    // The windows are installed before open() asks for one by name. A failed assertion here keeps
    // the test body from running, so tests use ctc without checking it.
    void SetUp() override {
        frame = std::make_unique<MainForm>(machine);
        InstallWindows(*frame);
        frame->show();
        ctc = open();
        ASSERT_NE(ctc, nullptr);
    }
    // The main form goes first because it was built on machine; ctc dangles from here on.
    void TearDown() override { frame.reset(); }

    // The launcher's "&CTC": the newest CTC window.
    CTCWindow* open() {
        frame->openWindow("ctc");
        return test::newestChild<CTCWindow>(*frame);
    }
    // The picture an LED or a cascade link shows, by its image list key.
    static QString picture(QWidget* w) { return w->property("picture").toString(); }
    static bool lit(QWidget* led) { return picture(led) == "LEDon"; }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // The event goes straight to the target, so the box need not have the keyboard focus.
    static void key(QWidget* target, int code, const QString& typed = QString()) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
    }
    // Types text into the open hex box and ends it with Enter.
    void enter(const QString& text) {
        // Qt numbers letter keys by their capitals, so the key code is upper case while the text
        // keeps the case typed.
        for (QChar ch : text) key(ctc->EnterValue(), ch.toUpper().unicode(), QString(ch));
        key(ctc->EnterValue(), Qt::Key_Return, "\r");
    }
    CTCObject& chip() { return ctc->chip(); }

    Machine machine;
    std::unique_ptr<MainForm> frame;
    CTCWindow* ctc = nullptr;
};

TEST_F(CTCWindowTest, LoadShowsEveryChannelReset) {
    EXPECT_EQ(ctc->windowTitle(), "CTC");
    const char* const labels[] = {"",
                                  "Reset",
                                  "No TC to follow",
                                  "Trigger=Auto",
                                  "Falling Edge",
                                  "Prescaler=16",
                                  "Mode=Timer",
                                  "INT Disabled"};
    for (int n = 0; n < 4; ++n) {
        for (int b = 1; b < 8; ++b) {
            // After loading, each channel's word is 0x02, so of its seven LEDs the one for bit 1
            // is lit.
            const int i = n * 8 + b;
            EXPECT_EQ(ctc->CCWLabels(i)->text(), labels[b]) << "label " << i;
            EXPECT_EQ(lit(ctc->CCWLEDs(i)), b == 1) << "LED " << i;
        }
        EXPECT_EQ(ctc->CCWLEDs(n * 8), nullptr) << "bit 0 has no LED";
        EXPECT_EQ(ctc->TCWLabel(n)->text(), "Time Constant: 00 (0)");
        EXPECT_EQ(ctc->DCVLabel(n)->text(), "Down Counter: 00 (0)");
        EXPECT_EQ(ctc->ClkTrg(n)->text(), "Clk/Trg");
        EXPECT_FALSE(lit(ctc->ZCLED(n))) << n;
        EXPECT_FALSE(lit(ctc->INTLED(n))) << n;
    }
    for (int n = 0; n < 3; ++n) EXPECT_EQ(picture(ctc->CascadeImage(n)), "Unlinked") << n;
    EXPECT_EQ(ctc->Label12()->text(), "00 (0)");
    EXPECT_TRUE(ctc->EnterValue()->isHidden());
    EXPECT_EQ(chip().PrioritySlot(), 1);
    EXPECT_EQ(ctc->findChild<QLabel*>("AddressLabel")->text(), "00 (0)");
}

TEST_F(CTCWindowTest, ABitClickTogglesTheBitAsAStoredWord) {
    // Each row uses a channel of its own, still at the reset word 0x02, and flips one bit: bit 6
    // gives 0x42, bit 7 gives 0x82 and bit 1 gives 0x00.
    const struct {
        int index;  // channel x 8 + bit
        bool onLabel;
        int word;
        const char* text;
        const char* why;
    } cases[] = {
        {1 * 8 + 6, false, 0x42, "Mode=Counter", "the LED"},
        {2 * 8 + 7, true, 0x82, "INT Enabled", "the label beside it"},
        {3 * 8 + 1, false, 0x00, "Continue", "bit 1 off: the channel may continue"},
    };
    for (const auto& c : cases) {
        const int n = c.index / 8;
        click(c.onLabel ? static_cast<QWidget*>(ctc->CCWLabels(c.index)) : ctc->CCWLEDs(c.index));
        EXPECT_EQ(chip().ControlWord(n), c.word) << c.why;
        EXPECT_EQ(ctc->CCWLabels(c.index)->text(), c.text) << c.why;
        EXPECT_EQ(lit(ctc->CCWLEDs(c.index)), (c.word >> (c.index % 8) & 1) != 0) << c.why;
    }
}

TEST_F(CTCWindowTest, ClkTrgCountsACounterAndShowsTheZeroCount) {
    // 0xC7 sets bit 7 for interrupts, bit 6 for counter mode and bit 2 for a constant to follow,
    // so the next write, 2, is that constant. Two clicks then count 2, 1, 0, and the zero reloads
    // 2.
    chip().ServiceIORQ_WR(2, 0xC7);  // counter with interrupts, constant follows
    chip().ServiceIORQ_WR(2, 2);
    EXPECT_EQ(ctc->DCVLabel(2)->text(), "Down Counter: 02 (2)");
    click(ctc->ClkTrg(2));
    EXPECT_EQ(ctc->DCVLabel(2)->text(), "Down Counter: 01 (1)");
    EXPECT_FALSE(lit(ctc->ZCLED(2)));
    click(ctc->ClkTrg(2));
    EXPECT_EQ(ctc->DCVLabel(2)->text(), "Down Counter: 02 (2)") << "reloaded at the zero count";
    EXPECT_TRUE(lit(ctc->ZCLED(2)));
    EXPECT_TRUE(lit(ctc->INTLED(2)));
    chip().DeviceVector();
    EXPECT_FALSE(lit(ctc->INTLED(2))) << "the acknowledge puts the INT LED out";
}

TEST_F(CTCWindowTest, ACascadeClickLinksTheChannels) {
    click(ctc->CascadeImage(1));
    EXPECT_TRUE(chip().CascadeLink(1));
    EXPECT_EQ(picture(ctc->CascadeImage(1)), "Linked");
    click(ctc->CascadeImage(1));
    EXPECT_FALSE(chip().CascadeLink(1));
    EXPECT_EQ(picture(ctc->CascadeImage(1)), "Unlinked");
}

TEST_F(CTCWindowTest, AVectorLedClickFlipsItsBit) {
    // Bits 5 and 3 are 0x20 + 0x08 = 0x28, 40 in decimal.
    click(ctc->IntVector(5));
    click(ctc->IntVector(3));
    EXPECT_EQ(chip().InterruptVector(), 0x28);
    EXPECT_EQ(ctc->Label12()->text(), "28 (40)");
    EXPECT_TRUE(lit(ctc->IntVector(5)));
    EXPECT_FALSE(lit(ctc->IntVector(4)));
}

TEST_F(CTCWindowTest, TypedValuesGoWhereTheBoxWasOpened) {
    chip().ServiceIORQ_WR(1, 0x47);  // channel 1 waits for its constant
    // Digits beyond two push out the earlier ones, as 107 leaves 07, and the vector loses its low
    // three bits, so FF becomes F8.
    const struct {
        QWidget* label;
        const char* key;
        const char* typed;
        QLabel* shows;
        const char* text;
    } cases[] = {
        {ctc->Label12(), "intvect", "ff", ctc->Label12(), "F8 (248)"},
        {ctc->TCWLabel(1), "tcw1", "1a", ctc->TCWLabel(1), "Time Constant: 1A (26)"},
        {ctc->DCVLabel(3), "dcv3", "107", ctc->DCVLabel(3), "Down Counter: 07 (7)"},
    };
    for (const auto& c : cases) {
        click(c.label);
        EXPECT_FALSE(ctc->EnterValue()->isHidden()) << c.key;
        EXPECT_EQ(chip().EntryKey(), c.key);
        enter(c.typed);
        EXPECT_TRUE(ctc->EnterValue()->isHidden()) << c.key;
        EXPECT_EQ(c.shows->text(), c.text) << c.key << " " << c.typed;
    }
    EXPECT_EQ(chip().State(1), CTCObject::ChannelState::Running)
        << "a typed constant that the channel waited for starts it";
}

TEST_F(CTCWindowTest, TheBoxOpensOverTheValue) {
    const struct {
        QWidget* label;
        QPoint twips;  // where the box's top left stands in the window
    } cases[] = {
        {ctc->TCWLabel(2), QPoint(4920 + 1200, 60 + 2220 - 60)},
        {ctc->DCVLabel(0), QPoint(60 + 1200, 60 + 2490 - 60)},
        {ctc->Label12(), QPoint(60 + 90, 3735 + 600 - 60)},
    };
    for (const auto& c : cases) {
        click(c.label);
        // Converting the expected twips for this window keeps the check independent of the
        // screen's resolution.
        EXPECT_EQ(ctc->EnterValue()->pos(), TwipsToPixels(c.twips, ctc)) << chip().EntryKey();
        key(ctc->EnterValue(), Qt::Key_Escape);
    }
}

TEST_F(CTCWindowTest, ResetShowsEveryChannelResetAndKeepsTheLinks) {
    // 0x20 has bit 0 clear and so sets the vector. With the constant 1, a single Clk/Trg click
    // reaches zero and lights both LEDs, so the reset has something to clear.
    chip().ServiceIORQ_WR(0, 0x20);
    chip().ServiceIORQ_WR(0, 0xC7);
    chip().ServiceIORQ_WR(0, 1);
    click(ctc->ClkTrg(0));
    click(ctc->CascadeImage(0));
    ASSERT_TRUE(lit(ctc->INTLED(0)));
    click(ctc->Reset());
    EXPECT_EQ(ctc->Label12()->text(), "00 (0)");
    EXPECT_EQ(ctc->CCWLabels(7)->text(), "INT Disabled");
    EXPECT_EQ(ctc->TCWLabel(0)->text(), "Time Constant: 00 (0)");
    EXPECT_EQ(ctc->DCVLabel(0)->text(), "Down Counter: 00 (0)");
    EXPECT_FALSE(lit(ctc->ZCLED(0)));
    EXPECT_FALSE(lit(ctc->INTLED(0)));
    EXPECT_EQ(picture(ctc->CascadeImage(0)), "Linked");
}

TEST_F(CTCWindowTest, EachOpenIsANewCTCAndAClosedOneGivesItsPortsBack) {
    auto* set = ctc->findChild<QCheckBox*>("AddressSet");
    click(set);
    ASSERT_EQ(machine.frame.OUTPorts(3), &chip());
    CTCWindow* second = open();
    ASSERT_NE(second, ctc);
    EXPECT_EQ(second->chip().PrioritySlot(), 2);
    EXPECT_FALSE(second->findChild<QCheckBox*>("AddressSet")->isEnabled())
        << "ports 0 to 3 are held by the first";
    ctc->parentWidget()->close();
    // Closing only schedules the deletion, and no event loop runs here, so the deferred delete is
    // delivered by hand; the ports and the slot are expected to be free after it. ctc must not be
    // used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(machine.frame.OUTPorts(0), nullptr);
    EXPECT_EQ(machine.frame.Priority(1), nullptr);
    EXPECT_TRUE(second->findChild<QCheckBox*>("AddressSet")->isEnabled());
}

}  // namespace
}  // namespace corvalis
