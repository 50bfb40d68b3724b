/*
 * Shows a seven-segment peripheral on a grey panel: the constructor lays out the controls, and
 * each change notice redraws the digit from the peripheral's state.
 */
#include "devices/windows/SegmentLEDObject.h"

#include <QLabel>

#include "devices/windows/ReadyDelayBox.h"
#include "devices/windows/SegmentDigit.h"

namespace corvalis {

SegmentLEDObject::SegmentLEDObject(std::shared_ptr<SegmentLedPeripheral> display, QWidget* parent)
    : PeripheralWindow(display, "7-Segment Display", QSize(2220, 1500), parent),
      display_(*display) {
    setObjectName("SegmentLEDObject");
    // A light grey panel.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    addTitleBox("7-Segment Display", QRect(60, 60, 2100, 285));
    digit_ = place(new SegmentDigit(this), QRect(60, 405, 825, 1020));
    digit_->setObjectName("Picture1");
    addLabel("Ready Delay", QRect(1020, 855, 1140, 255));
    readyDelay_ = place(new ReadyDelayBox(display_, this), QRect(1020, 1125, 900, 285));
    // Replaces the digit's own starting mask with the peripheral's present state; digit_ must
    // exist by now.
    PeripheralChanged();
}

void SegmentLEDObject::PeripheralChanged() {
    int mask = 0;
    // Segment s goes to bit s: with only 0 and 3 lit the mask is 1 + 8 = 9.
    for (int s = 0; s < 8; ++s) mask |= display_.lit(s) << s;
    digit_->setLit(mask);
}

}  // namespace corvalis
