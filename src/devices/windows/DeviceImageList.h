#pragma once

#include <QPixmap>
#include <QString>

#include "widgets/LedImageList.h"

namespace corvalis {

// A device window's image list: the LEDs "LEDon" and "LEDoff" of the panel
// windows, and the DIP switch pictures "DIPon" (lever up, towards the "1" of
// the legend) and "DIPoff" (lever down), 8 by 16 device-independent pixels.
class DeviceImageList {
public:
    explicit DeviceImageList(qreal devicePixelRatio);

    // The picture of key; an unknown key gives the unlit LED.
    const QPixmap& picture(const QString& key) const;
    const QPixmap& led(bool lit) const { return leds_.picture(lit); }
    const QPixmap& dip(bool on) const { return on ? dipOn_ : dipOff_; }

private:
    LedImageList leds_;
    QPixmap dipOn_;
    QPixmap dipOff_;
};

}  // namespace corvalis
