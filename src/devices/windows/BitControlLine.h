#pragma once

#include <memory>

#include "devices/BitControlLinePeripheral.h"
#include "devices/windows/PeripheralWindow.h"

namespace corvalis {

class LampRow;
class SwitchRow;

// "Bit Control Line": the input lines as eight switches (a click sends them,
// ORed with the output lines) over the output lines as eight lamps.
class BitControlLine : public PeripheralWindow {
    Q_OBJECT
public:
    explicit BitControlLine(std::shared_ptr<BitControlLinePeripheral> line,
                            QWidget* parent = nullptr);

    void PeripheralChanged() override;

    SwitchRow* Switches() const { return switches_; }
    LampRow* LEDs() const { return leds_; }

private:
    BitControlLinePeripheral& line_;
    SwitchRow* switches_;
    LampRow* leds_;
};

}  // namespace corvalis
