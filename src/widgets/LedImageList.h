#pragma once

#include <QPixmap>
#include <QString>

namespace corvalis {

// The window's image list of LED pictures, keyed "LEDon" (a lit red round
// LED) and "LEDoff" (the same LED unlit, grey), 16 by 16 device-independent
// pixels, drawn for the screen's pixel ratio.
class LedImageList {
public:
    explicit LedImageList(qreal devicePixelRatio);

    // The picture of key; an unknown key gives the unlit LED.
    const QPixmap& picture(const QString& key) const;
    const QPixmap& picture(bool lit) const { return lit ? on_ : off_; }

private:
    QPixmap on_;
    QPixmap off_;
};

}  // namespace corvalis
