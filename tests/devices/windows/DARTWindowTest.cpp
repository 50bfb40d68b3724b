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
#include <memory>

#include "core/Machine.h"
#include "devices/windows/DARTWindow.h"
#include "frame/LedImageList.h"
#include "frame/MainForm.h"
#include "frame/PanelLabel.h"
#include "frame/WindowSetup.h"

namespace corvalis {
namespace {

constexpr int kA = DARTObject::kChannelA;
constexpr int kB = DARTObject::kChannelB;

class DARTWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<MainForm>(machine);
        InstallWindows(*frame);
        frame->show();
        dart = open();
        ASSERT_NE(dart, nullptr);
    }
    void TearDown() override { frame.reset(); }

    // The launcher's "&DART": the newest DART window.
    DARTWindow* open() {
        frame->openWindow("dart");
        DARTWindow* newest = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList()) {
            if (auto* d = qobject_cast<DARTWindow*>(sub->widget())) newest = d;
        }
        return newest;
    }
    // An LED is lit when it shows the image list's "LEDon".
    bool lit(QLabel* led) const { return led->pixmap().toImage() == leds.picture(true).toImage(); }
    QString label(int index) const { return dart->CCWLabels(index)->text(); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void control(int channel, int byte) { dart->chip().ServiceIORQ_WR(2 + channel, byte); }

    LedImageList leds{qApp->devicePixelRatio()};
    Machine machine;
    std::unique_ptr<MainForm> frame;
    DARTWindow* dart = nullptr;
};

TEST_F(DARTWindowTest, LoadShowsChannelAReset) {
    EXPECT_EQ(dart->windowTitle(), "DART");
    EXPECT_EQ(dart->TabStrip1()->count(), 2);
    EXPECT_EQ(dart->TabStrip1()->tabText(0), "Channel A");
    EXPECT_EQ(dart->TabStrip1()->tabText(1), "Channel B");
    EXPECT_EQ(dart->ShownChannel(), kA);
    for (int i = 0; i < DARTWindow::kLeds; ++i) {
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

    control(kB, 0x38);
    EXPECT_EQ(label(21), "Not used") << "38H is RETI on channel A only";
    dart->TabStrip1()->setCurrentIndex(kA);
    EXPECT_EQ(label(28), "Rx INT disable");
}

TEST_F(DARTWindowTest, ClickingALedWritesTheBitAsTheProcessorWould) {
    click(dart->CCWLEDs(DARTObject::kWR0 * 8 + 5));
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR0), 0x20);
    EXPECT_EQ(label(21), "INT on next Rx");
    click(dart->CCWLEDs(DARTObject::kWR0 * 8 + 5));
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR0), 0x00);
    EXPECT_EQ(label(21), "Null code");

    // Channel reset by two clicks (08H, then 18H) clears WR1 that a click set.
    click(dart->CCWLEDs(DARTObject::kWR1 * 8 + 1));
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR1), 0x02);
    click(dart->CCWLEDs(DARTObject::kWR0 * 8 + 3));
    click(dart->CCWLEDs(DARTObject::kWR0 * 8 + 4));
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR1), 0x00);
    EXPECT_EQ(dart->chip().Register(kA, DARTObject::kWR0), 0x00);

    click(dart->CCWLEDs(DARTObject::kRR0 * 8 + 3));
    EXPECT_EQ(label(3), "DCD") << "a fixed label keeps its text";
    EXPECT_TRUE(lit(dart->CCWLEDs(DARTObject::kRR0 * 8 + 3)));
}

TEST_F(DARTWindowTest, VectorLedsToggleBitsOneToSeven) {
    click(dart->IntVector(6));
    click(dart->IntVector(1));
    EXPECT_EQ(dart->chip().InterruptVector(), 0x42);
    EXPECT_EQ(dart->Label12()->text(), "42 (66)");
    EXPECT_TRUE(lit(dart->IntVector(6)));
    click(dart->IntVector(6));
    EXPECT_EQ(dart->Label12()->text(), "02 (2)");
}

TEST_F(DARTWindowTest, DataAndResetShowInTheValueLabel) {
    dart->chip().ServiceIORQ_WR(1, 0x41);
    EXPECT_EQ(dart->RxTxValueLabel()->text(), "Rx/Tx Value 41 (65)");
    click(dart->Reset());
    EXPECT_EQ(dart->RxTxValueLabel()->text(), "Rx/Tx Value 00 (0)");
}

TEST_F(DARTWindowTest, TheHardwareFrameClaimsFourPortsAndTheDARTTakesASlot) {
    EXPECT_EQ(dart->findChild<QLabel*>("AddressLabel")->text(), "00 (0)");
    EXPECT_EQ(dart->findChild<QComboBox*>("PriorityList")->currentText(), "1");
    EXPECT_EQ(machine.frame.Priority(1), &dart->chip());
    dart->findChild<QCheckBox*>("AddressSet")->click();
    for (int port = 0; port < 4; ++port) {
        EXPECT_EQ(machine.frame.OUTPorts(port), &dart->chip()) << "port " << port;
    }
    EXPECT_EQ(machine.frame.OUTPorts(4), nullptr);
    dart->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(machine.frame.OUTPorts(0), nullptr) << "closing gives the ports back";
    EXPECT_EQ(machine.frame.Priority(1), nullptr);
}

TEST_F(DARTWindowTest, EachOpenIsANewDART) {
    DARTWindow* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, dart);
    second->chip().SetInterruptVector(0x20);
    EXPECT_EQ(dart->chip().InterruptVector(), 0);
}

}  // namespace
}  // namespace corvalis
