#pragma once

#include <memory>

#include "devices/GreenScreenTerminal.h"
#include "devices/windows/PeripheralWindow.h"

namespace corvalis {

class GreenScreenGlass;
class ReadyDelayBox;

// "Green Screen": the 80 by 24 terminal's glass under the Ready Delay box.
// The glass passes the focus on to the box.
class GreenScreen : public PeripheralWindow {
    Q_OBJECT
public:
    explicit GreenScreen(std::shared_ptr<GreenScreenTerminal> terminal, QWidget* parent = nullptr);

    void PeripheralChanged() override;

    GreenScreenGlass* Glass() const { return glass_; }
    ReadyDelayBox* ReadyDelay() const { return readyDelay_; }

private:
    GreenScreenTerminal& terminal_;
    GreenScreenGlass* glass_;
    ReadyDelayBox* readyDelay_;
};

}  // namespace corvalis
