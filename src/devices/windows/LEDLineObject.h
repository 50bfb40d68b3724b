#pragma once

#include <memory>

#include "devices/LedLinePeripheral.h"
#include "devices/windows/PeripheralWindow.h"

class QLabel;

namespace corvalis {

class LampRow;
class ReadyDelayBox;

// "LED Line": eight lamps showing the last byte delivered, its byte display
// and the Ready Delay box.
class LEDLineObject : public PeripheralWindow {
    Q_OBJECT
public:
    explicit LEDLineObject(std::shared_ptr<LedLinePeripheral> line, QWidget* parent = nullptr);

    void PeripheralChanged() override;

    LampRow* LEDs() const { return leds_; }
    QLabel* AddressLabel() const { return addressLabel_; }
    ReadyDelayBox* ReadyDelay() const { return readyDelay_; }

private:
    LedLinePeripheral& line_;
    LampRow* leds_;
    QLabel* addressLabel_;
    ReadyDelayBox* readyDelay_;
};

}  // namespace corvalis
