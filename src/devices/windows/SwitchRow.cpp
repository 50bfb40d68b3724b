/*
 * Shows a byte as eight switch pictures and passes clicks on by bit number. A click alone moves no
 * switch; the pictures change only through setValue.
 */
#include "devices/windows/SwitchRow.h"

#include <QApplication>
#include <QLabel>

#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

namespace corvalis {

SwitchRow::SwitchRow(QWidget* parent) : QWidget(parent), images_(qApp->devicePixelRatio()) {
    setFixedSize(TwipsToPixels(kSizeTwips, this));
    auto* legend = new QLabel("1\n0", this);
    legend->setObjectName("Label1");
    QFont small = legend->font();
    small.setPointSizeF(6.5);
    legend->setFont(small);
    legend->setAlignment(Qt::AlignCenter);
    legend->setGeometry(TwipsToPixels(QRect(0, 0, kLegendTwips - 30, kSizeTwips.height()), this));
    for (int bit = 0; bit < 8; ++bit) {
        auto* dip = new PanelLabel(this);
        dip->setObjectName(QString("Image1(%1)").arg(bit));
        dip->setAlignment(Qt::AlignCenter);
        // Bits run right to left: bit 7 starts at 195 twips, next to the legend, and bit 0 at 195
        // + 7 × 150 = 1245.
        dip->setGeometry(TwipsToPixels(
            QRect(kLegendTwips + (7 - bit) * kPitchTwips, 0, kPitchTwips, kSizeTwips.height()),
            this));
        connect(dip, &PanelLabel::clicked, this, [this, bit] { emit clicked(bit); });
        switches_[bit] = dip;
    }
    // value_ starts at -1, which no masked byte equals, so this call gives every switch its first
    // picture.
    setValue(0);
}

void SwitchRow::setValue(int value) {
    value &= 0xFF;
    if (value == value_) return;
    value_ = value;
    for (int bit = 0; bit < 8; ++bit) switches_[bit]->setPixmap(images_.dip((value >> bit) & 1));
}

}  // namespace corvalis
