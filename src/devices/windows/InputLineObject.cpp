#include "devices/windows/InputLineObject.h"

#include <QLabel>
#include <QPushButton>

#include "core/TextForms.h"
#include "devices/windows/SwitchRow.h"

namespace corvalis {

InputLineObject::InputLineObject(std::shared_ptr<InputLinePeripheral> line, QWidget* parent)
    : PeripheralWindow(line, "Line Input", QSize(2085, 1245), parent), line_(*line) {
    setObjectName("InputLineObject");
    addTitleBox("Line Input", QRect(60, 60, 1965, 285));
    // The row starts near the left edge (its legend has room to spare), so
    // that the widest value, "FF (255)", fits between it and the right edge.
    switches_ = place(new SwitchRow(this), QRect(QPoint(15, 435), SwitchRow::kSizeTwips));
    connect(switches_, &SwitchRow::clicked, this, [this](int bit) { line_.ToggleSwitch(bit); });
    addressLabel_ = place(new QLabel(this), QRect(1440, 465, 615, 195));
    addressLabel_->setObjectName("AddressLabel");
    set_ = place(new QPushButton("&Set", this), QRect(60, 810, 1965, 345));
    set_->setObjectName("Set");
    connect(set_, &QPushButton::clicked, this, [this] { line_.Set(); });
    focusFirst(set_);
    line_.SetLineValue(0);
}

void InputLineObject::PeripheralChanged() {
    switches_->setValue(line_.value());
    addressLabel_->setText(QString::fromStdString(ByteDisplay(line_.value())));
}

}  // namespace corvalis
