/*
 * Drives a DART window as a user and a processor would, by clicks, list choices, port writes and
 * clock ticks, then checks the chip's registers against what the window draws. Each test gets its
 * own Machine and MainForm with one DART open. Ports 0 and 1 take data for channels A and B, ports
 * 2 and 3 their control bytes. Peripheral windows open through the lists, and a closed window is
 * gone once the deferred deletes have run. The last test joins keyboard, chip, processor and
 * screen in one chain.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <iterator>
#include <memory>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "devices/GreenScreenTerminal.h"
#include "devices/windows/DARTWindow.h"
#include "devices/windows/GreenScreen.h"
#include "devices/windows/InputLineObject.h"
#include "devices/windows/KeyboardObject.h"
#include "devices/windows/KeyboardPicture.h"
#include "devices/windows/LEDLineObject.h"
#include "frame/MainForm.h"
#include "support/WindowTestSupport.h"
#include "widgets/LedImageList.h"
#include "widgets/PanelLabel.h"

namespace corvalis {
namespace {

constexpr int kA = DARTObject::kChannelA;
constexpr int kB = DARTObject::kChannelB;

class DARTWindowTest : public ::testing::Test {
protected:
    // InstallWindows must come before open(), because openWindow finds the DART by the name
    // "dart". A fatal failure here makes GoogleTest skip the test body, so the tests can use dart
    // without checking it.
    void SetUp() override {
        frame = std::make_unique<MainForm>(machine);
        InstallWindows(*frame);
        frame->show();
        dart = open();
        ASSERT_NE(dart, nullptr);
    }
    // The windows go while machine is still alive, so a closing DART can still give back its ports
    // and slot.
    void TearDown() override { frame.reset(); }

    // The launcher's "&DART": the newest DART window.
    DARTWindow* open() {
        frame->openWindow("dart");
        return test::newestChild<DARTWindow>(*frame);
    }
    // An LED is lit when it shows the image list's "LEDon".
    bool lit(QLabel* led) const { return led->pixmap().toImage() == leds.picture(true).toImage(); }
    QString label(int index) const { return dart->CCWLabels(index)->text(); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Channel A is 0 and B is 1, so control bytes go to port 2 or 3. The first byte goes to WR0,
    // whose low bits can point the next byte at another register.
    void control(int channel, int byte) { dart->chip().ServiceIORQ_WR(2 + channel, byte); }
    // The user's choice of entry text in a peripheral list.
    void choose(QComboBox* list, const char* text) {
        const int index = list->findText(text);
        // findText gives -1 for an entry that is not there. The ASSERT leaves only this helper;
        // the calling test goes on.
        ASSERT_GE(index, 0) << text;
        list->setCurrentIndex(index);
        // setCurrentIndex does not raise activated, which Qt keeps for the user's own choice, so
        // the signal is sent by hand.
        emit list->activated(index);
        // Windows closed by the choice are deleted through the event queue. Without this flush
        // count() could still find them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The open windows of a peripheral kind.
    template <class Window>
    int count() const {
        return test::childCount<Window>(*frame);
    }

    // lit() compares whole images, size and pixels, so the list is built for the application's own
    // pixel ratio.
    LedImageList leds{qApp->devicePixelRatio()};
    Machine machine;
    std::unique_ptr<MainForm> frame;
    // Belongs to the form, not to the fixture. It dangles once a test closes the window and runs
    // the deferred deletes.
    DARTWindow* dart = nullptr;
};

TEST_F(DARTWindowTest, LoadShowsChannelAReset) {
    EXPECT_EQ(dart->windowTitle(), "DART");
    EXPECT_EQ(dart->TabStrip1()->count(), 2);
    EXPECT_EQ(dart->TabStrip1()->tabText(0), "Channel A");
    EXPECT_EQ(dart->TabStrip1()->tabText(1), "Channel B");
    EXPECT_EQ(dart->ShownChannel(), kA);
    for (int i = 0; i < DARTWindow::kLeds; ++i) {
        // LEDs are numbered register * 8 + bit. After a reset the transmit buffer is empty, so bit
        // 2 of RR0 is the one LED expected to be lit.
        const bool txEmpty = i == DARTObject::kRR0 * 8 + 2;
        EXPECT_EQ(lit(dart->CCWLEDs(i)), txEmpty) << "LED " << i;
    }
    for (int b = 1; b < 8; ++b) EXPECT_FALSE(lit(dart->IntVector(b))) << "vector bit " << b;
    EXPECT_EQ(dart->Label12()->text(), "00 (0)");
    EXPECT_EQ(dart->RxTxValueLabel()->text(), "Rx/Tx Value 00 (0)");
    const struct {
        int index;
        const char* text;
    } labels[] = {
        {18, "Register 0"},      {21, "Null code"},      {28, "Rx INT disable"},
        {39, "Rx 5 Bits/Char"},  {43, "Not used"},       {47, "x1 Clock Mode"},
        {54, "Tx <6 Bits/Char"}, {2, "Tx Buffer Empty"}, {36, "Not used (must be set to 0)"}};
    for (auto& l : labels) EXPECT_EQ(label(l.index), l.text) << "label " << l.index;
    EXPECT_FALSE(dart->CCWLabels(1)->isHidden()) << "INT Pending shows on channel A";
    EXPECT_TRUE(dart->CCWLabels(26)->isHidden()) << "Status->Vector shows on channel B only";
    EXPECT_EQ(dart->findChild<QLabel*>("Label5")->text(), "(WR2 & RR2 Channel B)");
    for (int c : {kA, kB}) {
        EXPECT_EQ(dart->PeripheralConnect(c)->currentText(), "<No Connection>");
        EXPECT_EQ(dart->OutputPeripheralConnect(c)->currentText(), "<No Connection>");
    }
    EXPECT_FALSE(dart->PeripheralConnect(kA)->isHidden());
    EXPECT_TRUE(dart->PeripheralConnect(kB)->isHidden());
}

TEST_F(DARTWindowTest, TheOtherChannelIsDrawnWhenItsTabIsChosen) {
    // 01H points at WR1, so the next control byte lands there. 1CH is 0001 1100: bits 4 and 3
    // choose the receive interrupt mode and bit 2 is status affects vector.
    control(kB, 0x01);
    control(kB, 0x1C);  // WR1 of channel B: Rx INT on all, status affects vector
    EXPECT_EQ(label(28), "Rx INT disable") << "channel A is shown: nothing changes";
    EXPECT_FALSE(lit(dart->CCWLEDs(DARTObject::kWR1 * 8 + 2)));

    dart->TabStrip1()->setCurrentIndex(kB);
    EXPECT_EQ(label(28), "Rx INT on all");
    EXPECT_TRUE(lit(dart->CCWLEDs(DARTObject::kWR1 * 8 + 2)));
    EXPECT_TRUE(dart->CCWLabels(1)->isHidden());
    EXPECT_FALSE(dart->CCWLabels(26)->isHidden());
    EXPECT_TRUE(dart->PeripheralConnect(kA)->isHidden());
    EXPECT_FALSE(dart->OutputPeripheralConnect(kB)->isHidden());

    // The write to WR1 put the pointer back to 0, so this byte goes to WR0. Bits 5 to 3 of 38H are
    // 111, the command whose label differs between the channels.
    control(kB, 0x38);
    EXPECT_EQ(label(21), "Not used") << "38H is RETI on channel A only";
    dart->TabStrip1()->setCurrentIndex(kA);
    EXPECT_EQ(label(28), "Rx INT disable");
}

TEST_F(DARTWindowTest, ClickingALedWritesTheBitAsTheProcessorWould) {
    // A click flips one bit and writes the whole register. Bit 5 gives 20H, command 100 in bits 5
    // to 3; the second click takes it back to 00H.
    click(dart->CCWLEDs(DARTObject::kWR0 * 8 + 5));
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR0), 0x20);
    EXPECT_EQ(label(21), "INT on next Rx");
    click(dart->CCWLEDs(DARTObject::kWR0 * 8 + 5));
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR0), 0x00);
    EXPECT_EQ(label(21), "Null code");

    // Channel reset by two clicks (08H, then 18H) clears WR1 that a click set.
    click(dart->CCWLEDs(DARTObject::kWR1 * 8 + 1));
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR1), 0x02);
    // The first click writes 08H. The second adds bit 4 to it, and 18H is the channel reset, which
    // clears WR0 as well, so both registers read 00H afterwards.
    click(dart->CCWLEDs(DARTObject::kWR0 * 8 + 3));
    click(dart->CCWLEDs(DARTObject::kWR0 * 8 + 4));
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR1), 0x00);
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR0), 0x00);

    // RR0 is a read register for the processor, yet its LED can be clicked too and then sets the
    // status bit.
    click(dart->CCWLEDs(DARTObject::kRR0 * 8 + 3));
    EXPECT_EQ(label(3), "DCD") << "a fixed label keeps its text";
    EXPECT_TRUE(lit(dart->CCWLEDs(DARTObject::kRR0 * 8 + 3)));
}

TEST_F(DARTWindowTest, VectorLedsToggleBitsOneToSeven) {
    // Bit 6 is 40H and bit 1 is 02H, together 42H or 66. Clicking bit 6 again leaves 02H.
    click(dart->IntVector(6));
    click(dart->IntVector(1));
    EXPECT_EQ(dart->chip().InterruptVector(), 0x42);
    EXPECT_EQ(dart->Label12()->text(), "42 (66)");
    EXPECT_TRUE(lit(dart->IntVector(6)));
    click(dart->IntVector(6));
    EXPECT_EQ(dart->Label12()->text(), "02 (2)");
}

TEST_F(DARTWindowTest, DataAndResetShowInTheValueLabel) {
    // Port 1 is the data port of channel B. The value label shows the byte although the tab is on
    // channel A.
    dart->chip().ServiceIORQ_WR(1, 0x41);
    EXPECT_EQ(dart->RxTxValueLabel()->text(), "Rx/Tx Value 41 (65)");
    click(dart->Reset());
    EXPECT_EQ(dart->RxTxValueLabel()->text(), "Rx/Tx Value 00 (0)");
}

TEST_F(DARTWindowTest, TheHardwareFrameClaimsFourPortsAndTheDARTTakesASlot) {
    EXPECT_EQ(dart->findChild<QLabel*>("AddressLabel")->text(), "00 (0)");
    EXPECT_EQ(dart->findChild<QComboBox*>("PriorityList")->currentText(), "1");
    EXPECT_EQ(machine.frame.Priority(1), &dart->chip());
    // Nothing is claimed before Set is ticked. With the address at 00H the DART then holds ports 0
    // to 3, and port 4 stays free.
    dart->findChild<QCheckBox*>("AddressSet")->click();
    for (int port = 0; port < 4; ++port) {
        EXPECT_EQ(machine.frame.OUTPorts(port), &dart->chip()) << "port " << port;
    }
    EXPECT_EQ(machine.frame.OUTPorts(4), nullptr);
    dart->parentWidget()->close();
    // Ports and slot are checked after the delete has run. From here dart points at a deleted
    // window, so the checks go through machine.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(machine.frame.OUTPorts(0), nullptr) << "closing gives the ports back";
    EXPECT_EQ(machine.frame.Priority(1), nullptr);
}

TEST_F(DARTWindowTest, EachOpenIsANewDART) {
    DARTWindow* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, dart);
    // The vector is changed in the second chip only; the first still reading 0 shows that the two
    // windows share no chip.
    second->chip().SetInterruptVector(0x20);
    EXPECT_EQ(dart->chip().InterruptVector(), 0);
}

TEST_F(DARTWindowTest, ChoosingAnEntryAgainDoesNothingAndAnotherReplacesTheWindow) {
    choose(dart->PeripheralConnect(kA), "Keyboard");
    choose(dart->PeripheralConnect(kA), "Keyboard");
    EXPECT_EQ(count<KeyboardObject>(), 1);
    choose(dart->PeripheralConnect(kA), "Input Line");
    EXPECT_EQ(count<KeyboardObject>(), 0);
    ASSERT_EQ(count<InputLineObject>(), 1);

    // The input line sends to channel A.
    control(kA, 0x03);
    // The pointer was set to 3 by the byte before, so this one enables the receiver in WR3. It has
    // to be on before Set sends a character.
    control(kA, DARTObject::kRxEnable);
    auto* line = qobject_cast<InputLineObject*>(dart->InputWindow(kA));
    ASSERT_NE(line, nullptr);
    click(line->Set());
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kRR0) & DARTObject::kRxAvailable,
              DARTObject::kRxAvailable);
    EXPECT_EQ(dart->chip().Register(kB, DARTObject::kRR0) & DARTObject::kRxAvailable, 0);

    // Choosing no connection closes the window and also clears the chip's input, so line must not
    // be used after this.
    choose(dart->PeripheralConnect(kA), "<No Connection>");
    EXPECT_EQ(count<InputLineObject>(), 0);
    EXPECT_EQ(dart->chip().InputPeripheral(kA), nullptr);
}

TEST_F(DARTWindowTest, AByteWaitsWhileNoOutputIsChosenAndAHiddenOutputStillReceives) {
    choose(dart->OutputPeripheralConnect(kB), "LED Line");
    // Going through "LED Line" first shows that an output once connected is really taken away
    // again.
    choose(dart->OutputPeripheralConnect(kB), "<No Connection>");
    // 5AH is the letter Z, written to the data port of channel B. It is looked for on the terminal
    // further down.
    dart->chip().ServiceIORQ_WR(1, 0x5A);
    for (int i = 0; i < 100; ++i) dart->chip().ClockTick(2);
    EXPECT_EQ(dart->chip().TxDelayCount(kB), 0) << "no output: the byte waits";

    choose(dart->OutputPeripheralConnect(kB), "Green Screen");
    ASSERT_EQ(count<GreenScreen>(), 1);
    // The shared pointer is taken from the chip, not from the window, so the terminal can still be
    // read after its window is closed. The unchecked cast holds because "Green Screen" was just
    // chosen.
    auto terminal =
        std::static_pointer_cast<GreenScreenTerminal>(dart->chip().OutputPeripheral(kB));
    dart->OutputWindow(kB)->parentWidget()->close();  // closed by hand
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count<GreenScreen>(), 0);
    // The test gives no clock tick between choosing the screen and closing it, so the waiting byte
    // has to arrive with the window already gone.
    for (int i = 0; i < 40; ++i) dart->chip().ClockTick(2);
    EXPECT_EQ(terminal->cell(0, 0), 'Z') << "delivered unseen";
    EXPECT_EQ(dart->OutputPeripheralConnect(kB)->currentText(), "Green Screen");

    choose(dart->OutputPeripheralConnect(kB), "Green Screen");
    EXPECT_EQ(count<GreenScreen>(), 0) << "the same entry again opens nothing";
    // The list still stands on "Green Screen" after the window was closed by hand. Only a change
    // of entry opens a window, hence the detour through "LED Line".
    choose(dart->OutputPeripheralConnect(kB), "LED Line");
    choose(dart->OutputPeripheralConnect(kB), "Green Screen");
    EXPECT_EQ(count<GreenScreen>(), 1) << "another entry, then the first, opens a new one";
}

TEST_F(DARTWindowTest, ClosingTheDARTLeavesItsPeripheralWindowsOpenAndDisconnected) {
    choose(dart->PeripheralConnect(kB), "Keyboard");
    choose(dart->OutputPeripheralConnect(kA), "LED Line");
    // Fetched before the close, because dart cannot be asked for its windows afterwards.
    auto* keyboard = qobject_cast<KeyboardObject*>(dart->InputWindow(kB));
    ASSERT_NE(keyboard, nullptr);
    dart->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count<DARTWindow>(), 0);
    EXPECT_EQ(count<KeyboardObject>(), 1);
    EXPECT_EQ(count<LEDLineObject>(), 1);
    keyboard->Picture1()->setFocus();
    QTest::keyClick(keyboard->Picture1(), Qt::Key_A);  // reaches no DART, and no crash
    // The peripheral windows still open are not components of the hardware frame; only the DART
    // was, and it has left.
    EXPECT_EQ(machine.frame.Components.size(), 0u);
}

// Through the processor with the windows the user would choose: a keyboard
// on channel B typed into, and a "Green Screen" on channel A showing what the
// program echoes.
//
//   0000 3E 18          LD   A,18H
//   0002 D3 02          OUT  (02H),A      ; channel reset A (the DART at 00H)
//   0004 D3 03          OUT  (03H),A      ; channel reset B
//   0006 3E 03          LD   A,3
//   0008 D3 03          OUT  (03H),A      ; B: pointer 3
//   000A 3E C1          LD   A,0C1H
//   000C D3 03          OUT  (03H),A      ; Rx 8 bits, Rx enable
//   000E DB 03    POLL: IN   A,(03H)      ; RR0 of B
//   0010 CB 47          BIT  0,A          ; a character?
//   0012 28 FA          JR   Z,POLL
//   0014 DB 01          IN   A,(01H)
//   0016 47             LD   B,A
//   0017 DB 02    WAIT: IN   A,(02H)      ; RR0 of A
//   0019 CB 57          BIT  2,A          ; Tx buffer empty?
//   001B 28 FA          JR   Z,WAIT
//   001D 78             LD   A,B
//   001E D3 00          OUT  (00H),A
//   0020 18 EC          JR   POLL
TEST_F(DARTWindowTest, AProgramEchoesKeysToTheGreenScreen) {
    // The connections are made before power on and reset, and the echo at the end depends on their
    // lasting through both.
    choose(dart->PeripheralConnect(kB), "Keyboard");
    choose(dart->OutputPeripheralConnect(kA), "Green Screen");
    auto* keyboard = qobject_cast<KeyboardObject*>(dart->InputWindow(kB));
    auto* screen = qobject_cast<GreenScreen*>(dart->OutputWindow(kA));
    ASSERT_TRUE(keyboard && screen);
    dart->findChild<QCheckBox*>("AddressSet")->click();  // claims ports 00H..03H
    ASSERT_EQ(machine.frame.OUTPorts(0), &dart->chip());

    // Jumps count from the following instruction. FAH is -6, so the JR at 0012H goes from 0014H
    // back to POLL at 000EH; ECH is -20, from 0022H to the same place.
    const int program[] = {0x3E, 0x18, 0xD3, 0x02, 0xD3, 0x03, 0x3E, 0x03, 0xD3, 0x03, 0x3E, 0xC1,
                           0xD3, 0x03, 0xDB, 0x03, 0xCB, 0x47, 0x28, 0xFA, 0xDB, 0x01, 0x47, 0xDB,
                           0x02, 0xCB, 0x57, 0x28, 0xFA, 0x78, 0xD3, 0x00, 0x18, 0xEC};
    for (int a = 0; a < static_cast<int>(std::size(program)); ++a) machine.ram.poke(a, program[a]);
    machine.run.PowerOn();
    // With the speed at stopped, the processor moves on only by the ClockStep calls below, so the
    // test does not depend on timing.
    machine.run.SetSpeed(RunControl::kStopped);
    machine.run.Reset_Click();
    machine.regs.SetRegPC(0);
    auto run = [this](int phases) {
        for (int i = 0; i < phases; ++i) machine.run.ClockStep();
    };
    // At two phases an instruction this is 20 instructions: the 7 that set up the DART and then
    // some rounds of POLL. The receiver is therefore enabled before the first key.
    run(40);
    keyboard->Picture1()->setFocus();
    // Each key gets 120 phases, 60 instructions, to be received, echoed and sent before the next
    // one. keyClick without Shift types small letters, hence "ok" below.
    for (auto key : {Qt::Key_O, Qt::Key_K}) {
        QTest::keyClick(keyboard->Picture1(), key);
        run(120);
    }
    auto terminal =
        std::static_pointer_cast<GreenScreenTerminal>(dart->chip().OutputPeripheral(kA));
    // The blank after "ok" shows that no further character was echoed.
    EXPECT_EQ(terminal->line(0).substr(0, 3), "ok ");
}

}  // namespace
}  // namespace corvalis
