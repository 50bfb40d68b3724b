/*
 * Ties a latch device to its window. Clicks on the hold box and the LEDs go to the LatchObject,
 * and the view methods copy its state back into the controls. The constructor therefore builds the
 * controls first and attaches the view last.
 */
#include "devices/windows/LatchWindow.h"

#include <QCheckBox>

#include "core/Machine.h"
#include "core/TextForms.h"
#include "devices/LatchObject.h"
#include "devices/windows/HardwareFrame.h"
#include "frame/MainForm.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

// The window is 2490 x 1560 twips outside.
constexpr QSize kOuterSize(2490, 1560);
// The positions below count inside the window's border and caption, so the chrome is taken off the
// outer size.
constexpr QSize kClientSize = kOuterSize - DeviceWindow::kToolWindowChrome;
constexpr int kLedsTop = 255;
constexpr int kLedsLeft = 120;
constexpr int kLedPitch = 285;

// The frame fills the rest of the window, with a pixel to spare under its
// border: the switches under its caption, the address beside them, "Address
// Decoder" and "&Set" in one line under them.
const HardwareLayout kHardware{
    .frame = QRect(45, 510, 2310, 690),
    .legend = QPoint(45, 195),
    .switches = QPoint(180, 195),
    .switchPitch = 150,
    .decoderLabel = QPoint(45, 435),
    .address = QRect(1440, 210, 810, 195),
    .addressSet = QPoint(1440, 405),
    .priority = QRect(),
};

}  // namespace

LatchWindow* LatchWindow::Open(MainForm& frame) {
    auto* window = new LatchWindow(std::make_shared<LatchObject>(frame.machine()));
    window->showIn(frame);
    return window;
}

// The base is initialised before latch_, so it receives the pointer before the move empties it.
LatchWindow::LatchWindow(std::shared_ptr<LatchObject> latch)
    : DeviceWindow(latch, "Latch", kClientSize), latch_(std::move(latch)) {
    setObjectName("LatchObject");

    hold_ = new QCheckBox("Latch", this);
    hold_->setObjectName("Latch");
    hold_->setGeometry(TwipsToPixels(QRect(90, 15, 900, 240), this));
    connect(hold_, &QCheckBox::toggled, this, [this](bool held) { latch_->SetHeld(held); });

    value_ = addLabel(this, "AddressLabel", QString(), QRect(1320, 45, 990, 195));
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (int bit = 0; bit < 8; ++bit) {
        // Bit 7 stands at x = 120 and bit 0 at 120 + 7 * 285 = 2115.
        const QPoint at(kLedsLeft + (7 - bit) * kLedPitch, kLedsTop);
        leds_[bit] = addLed(this, QString("LEDs(%1)").arg(bit), at);
        connect(leds_[bit], &PanelLabel::clicked, this, [this, bit] { latch_->ClickLED(bit); });
    }

    hardware_ = new HardwareFrame(*latch_, nullptr, kHardware, images(), "Label2", this);

    // Attached only when each control that the view methods write to exists; Load and the first
    // value follow, so changes they report find a complete window.
    latch_->attachView(this);
    latch_->Load();
    latch_->SetLatchValue(0);
}

void LatchWindow::AddressChanged() {
    hardware_->showAddress();
}

void LatchWindow::AddressSetChanged() {
    hardware_->showAddressSet();
}

void LatchWindow::LatchValueChanged() {
    const int v = latch_->LatchValue();
    // The shift binds tighter than &, so each LED gets its own bit: a value of 5 lights LEDs 0 and
    // 2.
    for (int bit = 0; bit < 8; ++bit) showLed(leds_[bit], v >> bit & 1);
    value_->setText(QString::fromStdString(ByteDisplay(v)));
}

}  // namespace corvalis
