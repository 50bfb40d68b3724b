#pragma once

#include <QPixmap>
#include <QString>

namespace corvalis {

// The CTC window's pictures of a cascade link between two channels, keyed
// "Linked" (two chain links joined, the zero count of the left channel
// drives the right one's Clk/Trg) and "Unlinked" (the two links apart), 20 by
// 20 device-independent pixels, drawn for the screen's pixel ratio.
class CascadeImageList {
public:
    explicit CascadeImageList(qreal devicePixelRatio);

    // The picture of key; an unknown key gives "Unlinked".
    const QPixmap& picture(const QString& key) const;
    const QPixmap& picture(bool linked) const { return linked ? linked_ : unlinked_; }

private:
    QPixmap linked_;
    QPixmap unlinked_;
};

}  // namespace corvalis
