/*
 * Tests each peripheral's window by itself, without a PIO or main form. A test makes the
 * peripheral, builds the window on it and then works from either end: bytes given to PortValue
 * must appear in the window, and keys or switches must reach a StrobeRecorder linked through
 * Feedback. Painted results are checked by grabbing the widget and reading pixels. The last test
 * shows that a peripheral outlives its window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "devices/BitControlLinePeripheral.h"
#include "devices/GreenScreenTerminal.h"
#include "devices/InputLinePeripheral.h"
#include "devices/KeyboardPeripheral.h"
#include "devices/LedLinePeripheral.h"
#include "devices/SegmentLedPeripheral.h"
#include "devices/StrobeRecorder.h"
#include "devices/windows/BitControlLine.h"
#include "devices/windows/GreenScreen.h"
#include "devices/windows/GreenScreenGlass.h"
#include "devices/windows/InputLineObject.h"
#include "devices/windows/KeyboardObject.h"
#include "devices/windows/KeyboardPicture.h"
#include "devices/windows/LEDLineObject.h"
#include "devices/windows/LampRow.h"
#include "devices/windows/ReadyDelayBox.h"
#include "devices/windows/SegmentDigit.h"
#include "devices/windows/SegmentLEDObject.h"
#include "devices/windows/SwitchRow.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

namespace corvalis {
namespace {

// The colour at the centre of a lamp, segment or cell, as the widget paints it.
QColor ColourAt(QWidget* widget, QPointF at) {
    // grab() renders the widget even if its window was never shown. The image is in device pixels,
    // so the logical point is scaled first: at ratio 2, point (10, 5) is read at (20, 10).
    return widget->grab().toImage().pixelColor((at * widget->devicePixelRatioF()).toPoint());
}

TEST(LedLineWindow, ShowsTheByteOnLampsAndAsText) {
    auto line = std::make_shared<LedLinePeripheral>();
    LEDLineObject window(line);
    EXPECT_EQ(window.windowTitle(), "LED Line");
    EXPECT_EQ(window.AddressLabel()->text(), "00 (0)");
    EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text(), "LED Line");
    // The byte goes to the peripheral, not to the window. The window follows because it registered
    // itself as the peripheral's view.
    line->PortValue(0xA5);
    EXPECT_EQ(window.AddressLabel()->text(), "A5 (165)");
    LampRow* lamps = window.LEDs();
    for (int bit = 0; bit < 8; ++bit) {
        const QColor c = ColourAt(lamps, lamps->lampCentre(bit));
        // A5H is 1010 0101 in binary, so bits 7, 5, 2 and 0 are lit.
        const bool lit = bit == 7 || bit == 5 || bit == 2 || bit == 0;
        EXPECT_EQ(c.red() > 200, lit) << "bit " << bit << " " << c.name().toStdString();
    }
}

TEST(LedLineWindow, ReadyDelayTakesWholeNumbersUpTo30000) {
    // Keys are judged one at a time, and one that would make the text invalid is dropped while the
    // rest stays. For 40000 the box accepts 4000 and refuses the last 0, as 40000 is above 30000;
    // for 1a2 only the letter is lost.
    const struct {
        const char* typed;
        const char* shown;
        int delay;
    } cases[] = {
        {"123", "123", 123},     {"30000", "30000", 30000},
        {"40000", "4000", 4000},  // the last 0 would pass the limit
        {"1a2", "12", 12},       {"-5", "5", 5},
    };
    for (auto& c : cases) {
        auto line = std::make_shared<LedLinePeripheral>();
        LEDLineObject window(line);
        ReadyDelayBox* box = window.ReadyDelay();
        EXPECT_EQ(box->text(), "60");
        // The default 60 is cleared first, otherwise the typed digits would join it.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(line->ReadyDelayValue(), 0) << "an empty box is 0";
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.shown) << c.typed;
        EXPECT_EQ(line->ReadyDelayValue(), c.delay) << c.typed;
    }
}

TEST(SegmentWindow, AllLitBeforeTheFirstByteThenByBit) {
    auto display = std::make_shared<SegmentLedPeripheral>();
    SegmentLEDObject window(display);
    EXPECT_EQ(window.windowTitle(), "7-Segment Display");
    SegmentDigit* digit = window.Digit();
    auto litAt = [&](int segment) {
        // The centre of the bounding box is taken as a point inside the segment, so a new segment
        // shape must still cover its own centre.
        const QColor c = ColourAt(digit, digit->segmentShape(segment).boundingRect().center());
        return c == QColor(255, 0, 0);
    };
    for (int s = 0; s < 8; ++s) EXPECT_TRUE(litAt(s)) << "segment " << s << " before any byte";
    display->PortValue(0x4F);
    for (int s = 0; s < 8; ++s) {
        // 4FH is 0100 1111 in binary: bits 0 to 3 and bit 6.
        const bool lit = s <= 3 || s == 6;
        EXPECT_EQ(litAt(s), lit) << "segment " << s;
        if (!lit) {
            EXPECT_EQ(ColourAt(digit, digit->segmentShape(s).boundingRect().center()),
                      QColor(60, 60, 60));
        }
    }
}

TEST(GreenScreenWindow, GlassIs80By26CellsAndShowsTheBuffer) {
    auto terminal = std::make_shared<GreenScreenTerminal>();
    GreenScreen window(terminal);
    GreenScreenGlass* glass = window.Glass();
    const QSize cell = glass->cellSize();
    EXPECT_EQ(glass->size(), QSize(cell.width() * 80, cell.height() * 26));
    // What the window adds around the glass is fixed in twips, 1440 to the inch, so the pixel
    // figure depends on the screen and is converted here too.
    EXPECT_EQ(window.width() - glass->width(), TwipsToPixelsX(100, &window));
    EXPECT_EQ(window.height() - glass->height(), TwipsToPixelsY(400, &window));

    // A cell counts as written if a single pixel in it is bright green. This avoids depending on
    // the font's exact shapes.
    auto greenIn = [&](int column, int row) {
        const QImage image = glass->grab(glass->cellRect(column, row)).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).green() > 128) return true;
            }
        }
        return false;
    };
    // The sequence places the next character at column 3, row 2, both counted from 0 and column
    // first. The empty cell (0, 0) shows that neither the sequence nor the W was printed at the
    // start.
    for (unsigned char b : std::string("\x1b[3;2mW")) terminal->PortValue(b);
    EXPECT_TRUE(greenIn(3, 2));
    EXPECT_FALSE(greenIn(0, 0));
    EXPECT_FALSE(greenIn(4, 2));

    EXPECT_EQ(glass->focusProxy(), window.ReadyDelay()) << "the glass hands its focus on";
}

TEST(KeyboardWindow, EveryKeyIsSentAndTheLastShown) {
    auto device = std::make_shared<StrobeRecorder>();
    auto keyboard = std::make_shared<KeyboardPeripheral>();
    // The keyboard sends through this link, so it is connected before the first key.
    keyboard->Feedback(DeviceLink(device, 0));
    KeyboardObject window(keyboard);
    window.show();
    KeyboardPicture* picture = window.Picture1();
    QTest::mouseClick(picture, Qt::LeftButton);
    QTest::keyClick(picture, 'a');
    QTest::keyClick(picture, 'b');
    QTest::keyClick(picture, Qt::Key_Return);
    // Qt normally uses Tab to move the focus. The 9 in the expected list shows that the picture
    // keeps the key and sends it.
    QTest::keyClick(picture, Qt::Key_Tab);
    QTest::keyClick(picture, Qt::Key_Escape);
    QTest::keyClick(picture, Qt::Key_Shift);  // no character: nothing sent
    EXPECT_EQ(device->values(), (std::vector<int>{0x61, 0x62, 13, 9, 27}));
    // Shift carries no text, so the last key shown is still Escape, 27.
    EXPECT_EQ(keyboard->shown(), 27);
}

TEST(InputLineWindow, SwitchesThenSet) {
    auto device = std::make_shared<StrobeRecorder>();
    auto line = std::make_shared<InputLinePeripheral>();
    line->Feedback(DeviceLink(device, 1));
    InputLineObject window(line);
    EXPECT_EQ(window.windowTitle(), "Line Input");
    EXPECT_EQ(window.Set()->text(), "&Set");
    emit window.Switches()->switchAt(0)->clicked();
    emit window.Switches()->switchAt(7)->clicked();
    EXPECT_EQ(window.AddressLabel()->text(), "81 (129)");
    // Switches 0 and 7 add up to 1 + 128 = 129, but turning them only prepares the value. Nothing
    // is strobed until Set is pressed.
    EXPECT_TRUE(device->strobes.empty());
    window.Set()->click();
    // A second press sends the same value again; the switches are not cleared by sending.
    window.Set()->click();
    EXPECT_EQ(device->values(), (std::vector<int>{0x81, 0x81}));
    EXPECT_EQ(window.Switches()->value(), 0x81);
}

TEST(BitControlLineWindow, SwitchClicksSendAndOutputsLightLamps) {
    auto device = std::make_shared<StrobeRecorder>();
    auto line = std::make_shared<BitControlLinePeripheral>();
    line->Feedback(DeviceLink(device, 1));
    BitControlLine window(line);
    line->PortValue(0xF0);
    EXPECT_EQ(window.LEDs()->value(), 0xF0);
    // Unlike the input line, a switch here sends at once. The byte sent joins the outputs F0H with
    // switch bit 0 to give F1H, while the switches themselves still read 01H.
    emit window.Switches()->switchAt(0)->clicked();
    EXPECT_EQ(device->values(), (std::vector<int>{0xF1}));
    EXPECT_EQ(window.Switches()->value(), 0x01);
}

TEST(PeripheralWindow, TheWindowGoesThePeripheralStays) {
    auto line = std::make_shared<LedLinePeripheral>();
    {
        LEDLineObject window(line);
        EXPECT_EQ(line->view(), &window);
    }
    EXPECT_EQ(line->view(), nullptr);
    line->PortValue(0x12);  // unseen, and safe
    EXPECT_EQ(line->value(), 0x12);
}

}  // namespace
}  // namespace corvalis
