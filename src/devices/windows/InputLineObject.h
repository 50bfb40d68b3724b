#pragma once

#include <memory>

#include "devices/InputLinePeripheral.h"
#include "devices/windows/PeripheralWindow.h"

class QLabel;
class QPushButton;

namespace corvalis {

class SwitchRow;

// "Line Input": eight switches, their value as a byte display, and "&Set",
// which sends the value to the device.
class InputLineObject : public PeripheralWindow {
    Q_OBJECT
public:
    explicit InputLineObject(std::shared_ptr<InputLinePeripheral> line, QWidget* parent = nullptr);

    void PeripheralChanged() override;

    SwitchRow* Switches() const { return switches_; }
    QLabel* AddressLabel() const { return addressLabel_; }
    QPushButton* Set() const { return set_; }

private:
    InputLinePeripheral& line_;
    SwitchRow* switches_;
    QLabel* addressLabel_;
    QPushButton* set_;
};

}  // namespace corvalis
