#include "devices/windows/HardwareFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalBlocker>

#include "core/TextForms.h"
#include "devices/ChainDevice.h"
#include "devices/windows/DeviceImageList.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

constexpr int kLabelHeight = 195;
constexpr QSize kSwitchSize(120, 240);
constexpr int kLegendOverhang = 30;
constexpr int kAddressSetHeight = 255;
// "&Set" is as wide as its text and the box beside it.
constexpr int kAddressSetExtra = 250;

QLabel* AddLabel(QWidget* parent, const QString& text, QRect twips) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(TwipsToPixels(twips, parent));
    return label;
}

}  // namespace

HardwareFrame::HardwareFrame(DeviceBase& device, ChainDevice* chain, const HardwareLayout& layout,
                             const DeviceImageList& images, const QString& addressName,
                             QWidget* window)
    : PanelFrame("Hardware", layout.frame.topLeft(), window),
      device_(device),
      chain_(chain),
      images_(images) {
    setObjectName("Hardware");
    setGeometry(TwipsToPixels(layout.frame, window));

    // The legend: "1" above "0", the levels of a switch's lever. Its two
    // lines take a little more than a switch's height, so it reaches a pixel
    // or two above and below the row.
    QLabel* legend = AddLabel(this, "1\n0",
                              QRect(layout.legend - QPoint(0, kLegendOverhang),
                                    kSwitchSize + QSize(0, 2 * kLegendOverhang)));
    legend->setObjectName("Label1");
    legend->setAlignment(Qt::AlignCenter);
    QFont small = legend->font();
    small.setPointSizeF(5.5);
    legend->setFont(small);

    const int count = device.SwitchCount();
    for (int k = 0; k < count; ++k) {
        auto* sw = new PanelLabel(this);
        sw->setObjectName(QString("Image1(%1)").arg(k));
        sw->setAlignment(Qt::AlignCenter);
        // Switch k shows address bit SwitchBit(k); the highest bit stands at the left.
        const QPoint at = layout.switches + QPoint((count - 1 - k) * layout.switchPitch, 0);
        sw->setGeometry(TwipsToPixels(QRect(at, kSwitchSize), this));
        connect(sw, &PanelLabel::clicked, this, [this, k] { device_.ClickSwitch(k); });
        switches_.push_back(sw);
    }
    AddLabel(this, "Address Decoder", QRect(layout.decoderLabel, QSize(1365, kLabelHeight)))
        ->setObjectName("AddressDecoderLabel");

    address_ = new PanelLabel(this);
    address_->setObjectName(addressName);
    address_->setTextFormat(Qt::PlainText);
    address_->setGeometry(TwipsToPixels(layout.address, this));
    connect(address_, &PanelLabel::clicked, this, &HardwareFrame::addressClicked);

    addressSet_ = new QCheckBox("&Set", this);
    addressSet_->setObjectName("AddressSet");
    addressSet_->setLayoutDirection(Qt::RightToLeft);  // the caption at the left of the box
    const int textWidth = QFontMetrics(font()).horizontalAdvance("&Set");
    addressSet_->setGeometry(QRect(TwipsToPixels(layout.addressSet, this),
                                   QSize(textWidth + TwipsToPixelsX(kAddressSetExtra, this),
                                         TwipsToPixelsY(kAddressSetHeight, this))));
    // The click asks the device; the box shows what the device then holds.
    connect(addressSet_, &QCheckBox::clicked, this, [this](bool checked) {
        device_.SetAddressSet(checked);
        showAddressSet();
    });

    if (chain_) {
        priority_ = new QComboBox(this);
        priority_->setObjectName("PriorityList");
        priority_->setEditable(false);
        priority_->setGeometry(TwipsToPixels(layout.priority, this));
        connect(priority_, &QComboBox::activated, this,
                [this](int index) { chain_->PriorityList_Click(index); });
        const QRect under(layout.priority.bottomLeft() + QPoint(0, 15),
                          QSize(layout.priority.width(), kLabelHeight));
        AddLabel(this, "Priority", under)->setObjectName("PriorityLabel");
    }
    showAddress();
    showAddressSet();
    showPriorityList();
}

void HardwareFrame::showAddress() {
    for (int k = 0; k < static_cast<int>(switches_.size()); ++k) {
        const bool on = device_.SwitchOn(k);
        switches_[k]->setPixmap(images_.dip(on));
        switches_[k]->setProperty("picture",
                                  on ? QStringLiteral("DIPon") : QStringLiteral("DIPoff"));
    }
    address_->setText(QString::fromStdString(ByteDisplay(device_.BaseAddress())));
}

void HardwareFrame::showAddressSet() {
    const QSignalBlocker quiet(addressSet_);
    addressSet_->setChecked(device_.AddressSet());
    addressSet_->setEnabled(device_.AddressSet() || device_.AddressSetEnabled());
}

// The refill runs with the list's signals blocked: only the user's choice
// moves the device.
void HardwareFrame::showPriorityList() {
    if (!priority_) return;
    const QSignalBlocker RebuildingPriorityList(priority_);
    priority_->clear();
    for (int slot : chain_->PriorityList()) priority_->addItem(QString::number(slot));
    priority_->setCurrentIndex(chain_->PriorityListIndex());
}

}  // namespace corvalis
