/*
 * Shows a bit control line's inputs as switches above its outputs as lamps. A switch click goes to
 * the peripheral, not to the row, and PeripheralChanged then reads both values back and sets both
 * rows.
 */
#include "devices/windows/BitControlLine.h"

#include "devices/windows/LampRow.h"
#include "devices/windows/SwitchRow.h"

namespace corvalis {

BitControlLine::BitControlLine(std::shared_ptr<BitControlLinePeripheral> line, QWidget* parent)
    : PeripheralWindow(line, "Bit Control Line", QSize(1815, 1680), parent), line_(*line) {
    setObjectName("BitControlLine");
    addTitleBox("Bit Control Line", QRect(60, 60, 1695, 285));
    addLabel("Input Lines", QRect(60, 405, 1695, 210));
    switches_ = place(new SwitchRow(this), QRect(QPoint(60, 630), SwitchRow::kSizeTwips));
    connect(switches_, &SwitchRow::clicked, this, [this](int bit) { line_.ToggleSwitch(bit); });
    addLabel("Output Lines", QRect(60, 975, 1695, 210));
    // The lamps stand under the switches, bit for bit.
    leds_ = place(new LampRow(this),
                  QRect(60 + SwitchRow::kLegendTwips, 1200, 8 * SwitchRow::kPitchTwips, 270));
    leds_->setObjectName("LEDs");
    // Stays last: PeripheralChanged writes to both rows without a null check, so they must exist
    // before the state is touched.
    line_.SetInputLines(0);
}

void BitControlLine::PeripheralChanged() {
    switches_->setValue(line_.inputLines());
    leds_->setValue(line_.outputLines());
}

}  // namespace corvalis
