#include "devices/windows/LEDLineObject.h"

#include <QLabel>

#include "core/TextForms.h"
#include "devices/windows/LampRow.h"
#include "devices/windows/ReadyDelayBox.h"

namespace corvalis {

LEDLineObject::LEDLineObject(std::shared_ptr<LedLinePeripheral> line, QWidget* parent)
    : PeripheralWindow(line, "LED Line", QSize(2445, 1050), parent), line_(*line) {
    setObjectName("LEDLineObject");
    addTitleBox("LED Line", QRect(60, 60, 2325, 285));
    // The lamps take the whole width, so that they read at a glance; the
    // byte's text and the Ready Delay share the line under them.
    leds_ = place(new LampRow(this), QRect(60, 390, 2325, 330));
    leds_->setObjectName("LEDs");
    addressLabel_ = place(new QLabel(this), QRect(60, 780, 750, 210));
    addressLabel_->setObjectName("AddressLabel");
    addLabel("Ready Delay", QRect(810, 780, 930, 210))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readyDelay_ = place(new ReadyDelayBox(line_, this), QRect(1800, 750, 585, 270));
    PeripheralChanged();
}

void LEDLineObject::PeripheralChanged() {
    leds_->setValue(line_.value());
    addressLabel_->setText(QString::fromStdString(ByteDisplay(line_.value())));
}

}  // namespace corvalis
