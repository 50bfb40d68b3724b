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
    leds_ = place(new LampRow(this), QRect(60, 420, 1440, 270));
    leds_->setObjectName("LEDs");
    addressLabel_ = place(new QLabel(this), QRect(1560, 435, 825, 240));
    addressLabel_->setObjectName("AddressLabel");
    addressLabel_->setAlignment(Qt::AlignCenter);
    addLabel("Ready Delay", QRect(600, 735, 900, 255))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readyDelay_ = place(new ReadyDelayBox(line_, this), QRect(1560, 720, 825, 285));
    PeripheralChanged();
}

void LEDLineObject::PeripheralChanged() {
    leds_->setValue(line_.value());
    addressLabel_->setText(QString::fromStdString(ByteDisplay(line_.value())));
}

}  // namespace corvalis
