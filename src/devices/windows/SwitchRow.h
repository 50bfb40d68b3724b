#pragma once

#include <QWidget>
#include <array>

#include "devices/windows/DeviceImageList.h"

namespace corvalis {

class PanelLabel;

// Eight DIP switches `Image1`(7) at the left to `Image1`(0) at the right,
// with the legend "1 0" (one above the other) at their left: a switch with
// its lever up is a 1. A click on a switch emits clicked with its bit.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPitchTwips = 150;
    static constexpr int kLegendTwips = 195;  // the legend's width before the switches
    // The row's size in twips: the legend and eight switches.
    static constexpr QSize kSizeTwips{kLegendTwips + 8 * kPitchTwips, 255};

    explicit SwitchRow(QWidget* parent);

    void setValue(int value);
    int value() const { return value_; }
    PanelLabel* switchAt(int bit) const { return switches_[bit]; }

signals:
    void clicked(int bit);

private:
    DeviceImageList images_;
    std::array<PanelLabel*, 8> switches_{};
    int value_ = -1;
};

}  // namespace corvalis
