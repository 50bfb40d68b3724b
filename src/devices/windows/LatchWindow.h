#pragma once

#include <array>
#include <memory>

#include "devices/LatchView.h"
#include "devices/windows/DeviceWindow.h"

class QCheckBox;

namespace corvalis {

class HardwareFrame;
class LatchObject;
class MainForm;
class PanelLabel;

// The latch window, caption "Latch": the hold box `Latch` and the value
// `AddressLabel` on the top line, the eight `LEDs` under it (bit 7 at the
// left), and the frame "Hardware" with the eight address switches, the
// address `Label2` and "&Set".
class LatchWindow : public DeviceWindow, public LatchView {
    Q_OBJECT
public:
    // Opens a new latch: its device is made, registered, put at address 0
    // with the value 0, and the window shown in the frame.
    static LatchWindow* Open(MainForm& frame);

    explicit LatchWindow(std::shared_ptr<LatchObject> latch);

    const LatchObject& latch() const { return *latch_; }

    void AddressChanged() override;
    void AddressSetChanged() override;
    void LatchValueChanged() override;

private:
    std::shared_ptr<LatchObject> latch_;
    QCheckBox* hold_ = nullptr;
    PanelLabel* value_ = nullptr;
    std::array<PanelLabel*, 8> leds_{};
    HardwareFrame* hardware_ = nullptr;
};

}  // namespace corvalis
