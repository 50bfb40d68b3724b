/*
 * Builds the window of a two-port chip and ties it to its PIOObject. Clicks ask the device to
 * toggle a bit, step a mode or reset, or they open the hex box; the view methods then read the
 * device's state and update the controls. One builder serves both ports, with the port number
 * choosing the position, the object names and the device call. Choosing a peripheral closes the
 * port's previous peripheral window, opens a new one and connects its peripheral to the device.
 */
#include "devices/windows/PIOWindow.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>

#include "core/TextForms.h"
#include "devices/PIOObject.h"
#include "devices/PeripheralKind.h"
#include "devices/windows/HardwareFrame.h"
#include "devices/windows/HexEntryBox.h"
#include "devices/windows/PeripheralWindows.h"
#include "frame/MainForm.h"
#include "widgets/PanelFrame.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

// --- the layout, in twips ----------------------------------------------------
constexpr QSize kClientSize(4620, 4830);
// The port frames, A at the left; their contents from the frame's top left.
constexpr int kPortFrameLeft[2] = {30, 2325};
// Port A ends at 30 + 2265 = 2295, 30 short of port B, which ends at 4590, 30 inside the client
// width.
constexpr QSize kPortFrameSize(2265, 3960);
constexpr int kLedsLeft = 90;
constexpr int kBytePitch = 240;  // eight LEDs of a byte
// Seven vector LEDs and the value beside them: the LEDs stand closer than a
// byte's and are as wide as their pitch, so that none paints over the next.
constexpr int kVectorPitch = 210;
constexpr int kLabelHeight = 210;
constexpr int kModeTop = 255;
constexpr int kIOLabelTop = 570;
constexpr int kVectorLabelTop = 1065, kVectorLedsTop = 1260;
// Four rows run from 1560 to 1560 + 4 * 240 = 2520, which keeps them above the mask caption at
// 2580.
constexpr int kInterruptTop = 1560, kInterruptPitch = 240;  // bit 7's row first
// The seven vector LEDs end at 90 + 7 * 210 = 1560, 30 before this text; a wider pitch would run
// into it.
constexpr QRect kVectorValue(1590, kVectorLedsTop + 15, 615, kLabelHeight);
constexpr int kMaskLabelTop = 2580;
constexpr int kLedsUnderLabel = 195;  // a byte's LEDs stand under its caption
constexpr int kReadyTop = 3075, kStrobeTop = 3345;
constexpr int kLineCaptionWidth = 555;  // "Ready", "Strobe" before their LEDs
constexpr int kLineLedLeft = 660;
constexpr QRect kPeripheralList(90, 3615, 2085, 300);
constexpr int kBoxAbove = 60;  // the hex box opens this much above its label

const HardwareLayout kHardware{
    .frame = QRect(30, 3990, 3195, 795),
    .legend = QPoint(45, 225),
    .switches = QPoint(180, 225),
    .switchPitch = 150,
    .decoderLabel = QPoint(45, 495),
    // The address over "&Set", as on the other device windows, and the
    // priority list far enough right that "Priority" stands clear of the box.
    .address = QRect(1455, 255, 705, 195),
    .addressSet = QPoint(1455, 465),
    .priority = QRect(2190, 210, 915, 315),
};
// Starts 90 to the right of the hardware frame, which ends at 30 + 3195 = 3225.
constexpr QRect kReset(3315, 4230, 1245, 435);

// The interrupt control bits' captions, bit 7 first: set, clear.
constexpr const char* kInterruptCaptions[4][2] = {
    {"INT Enabled", "INT Disabled"},
    {"AND Function", "OR Function"},
    {"Active High", "Active Low"},
    {"Mask Follows", "No Mask Follows"},
};

// A mode that matches none of the three named cases gets the Output caption.
const char* ModeCaption(int mode) {
    switch (mode) {
        case PIOObject::kInput: return "Mode: Input";
        case PIOObject::kBidirectional: return "Mode: Bidirectional";
        case PIOObject::kBitControl: return "Mode: Bit Control";
        default: return "Mode: Output";
    }
}

// Gives names such as "ModeLabel(1)". The index is the port for a control that a port has once,
// and bit + 8 * port for one that stands for a bit, so bit 7 of port B has index 15 and the two
// ports' names stay distinct.
QString ArrayName(const char* array, int index) {
    return QString("%1(%2)").arg(array).arg(index);
}

}  // namespace

PIOWindow* PIOWindow::Open(MainForm& frame) {
    auto* window = new PIOWindow(frame, std::make_shared<PIOObject>(frame.machine()));
    window->showIn(frame);
    return window;
}

// The base takes its copy of pio before the member is moved into, since bases are initialised
// first.
PIOWindow::PIOWindow(MainForm& frame, std::shared_ptr<PIOObject> pio)
    : DeviceWindow(pio, "PIO", kClientSize), frame_(frame), pio_(std::move(pio)) {
    setObjectName("PIOObject");
    for (int p = 0; p < 2; ++p) buildPort(p);
    // The PIO is passed twice, as the device and as the chain member, because this window shows a
    // priority list.
    hardware_ = new HardwareFrame(*pio_, pio_.get(), kHardware, images(), "AddressLabel", this);
    entry_ = new HexEntryBox(*pio_, this);
    connect(hardware_, &HardwareFrame::addressClicked, this, [this] {
        // The address rectangle counts from its frame but the box is placed in the window, so both
        // offsets are added: x = 30 + 1455 = 1485, y = 3990 + 255 - 60 = 4185.
        const QPoint at(kHardware.frame.left() + kHardware.address.left(),
                        kHardware.frame.top() + kHardware.address.top() - kBoxAbove);
        entry_->openAt(at, DeviceBase::kAddressEntry);
    });
    reset_ = new QPushButton("&Reset", this);
    reset_->setObjectName("Reset");
    reset_->setGeometry(TwipsToPixels(kReset, this));
    connect(reset_, &QPushButton::clicked, this, [this] { pio_->Reset(); });

    // Comes after the ports and the hardware frame are built, because the view methods use their
    // pointers unchecked. Load follows, so that changes it reports reach this window.
    pio_->attachView(this);
    pio_->Load();
}

// The peripheral windows stay open when the PIO goes; the peripherals' links
// back to it die with it.
PIOWindow::~PIOWindow() = default;

// Fills ports_[p]. The frame is made first because the other controls are its children; their
// positions count from its corner, so the same numbers serve both ports.
void PIOWindow::buildPort(int p) {
    PortControls& c = ports_[p];
    const QPoint place(kPortFrameLeft[p], 0);
    c.frame = new PanelFrame(QString("Port %1").arg(QChar('A' + p)), place, this);
    c.frame->setObjectName(ArrayName("PIOFrame", p));
    c.frame->setGeometry(TwipsToPixels(QRect(place, kPortFrameSize), this));

    // Only bits 7 and 6 of the mode have LEDs. Index bit - 6 puts bit 6 in modeLeds[0] and bit 7
    // in modeLeds[1], an order that PIORegisterChanged relies on.
    for (int bit : {7, 6}) {
        c.modeLeds[bit - 6] = addBitLed(p, "ModeLEDs", PIORegister::Mode, bit,
                                        QPoint(kLedsLeft + (7 - bit) * kBytePitch, kModeTop));
    }
    c.modeLabel = addLabel(c.frame, ArrayName("ModeLabel", p), ModeCaption(PIOObject::kInput),
                           QRect(630, kModeTop + 15, 1590, kLabelHeight));
    connect(c.modeLabel, &PanelLabel::clicked, this, [this, p] { pio_->StepMode(p); });

    addByteRow(p, "IOControlLabel", "I/O Register Control", kIOLabelTop, "IOControlLEDs",
               PIORegister::IOControl, c.ioLeds);

    addLabel(c.frame, ArrayName("InterruptVectorLabel", p), "Interrupt Vector",
             QRect(kLedsLeft, kVectorLabelTop, 2100, kVectorLedsTop - kVectorLabelTop));
    // Bit 0 gets no LED, so vectorLeds[0] is not set here and loops over this array must start at
    // 1.
    for (int bit = 1; bit < 8; ++bit) {
        const QPoint at(kLedsLeft + (7 - bit) * kVectorPitch, kVectorLedsTop);
        c.vectorLeds[bit] =
            addBitLed(p, "InterruptVectorLEDs", PIORegister::InterruptVector, bit, at);
        // Replaces the geometry from addBitLed, so that the LED is exactly one pitch wide.
        c.vectorLeds[bit]->setGeometry(
            TwipsToPixels(QRect(at, QSize(kVectorPitch, kLedTwips)), this));
    }
    c.vectorValue = addLabel(c.frame, ArrayName("InterruptValueLabel", p), "00 (0)", kVectorValue);
    connect(c.vectorValue, &PanelLabel::clicked, this, [this, p] { openVectorEntry(p); });

    // Rows run downwards from bit 7 at 1560 to bit 4 at 2280. PIORegisterChanged uses the same 7 -
    // row mapping, so the two must change together.
    for (int row = 0; row < 4; ++row) {
        const int bit = 7 - row;
        const int top = kInterruptTop + row * kInterruptPitch;
        c.interruptLeds[row] = addBitLed(p, "InterruptControlLEDs", PIORegister::InterruptControl,
                                         bit, QPoint(kLedsLeft, top));
        c.interruptLabels[row] =
            addLabel(c.frame, ArrayName("InterruptControlLabels", bit + 8 * p),
                     kInterruptCaptions[row][0], QRect(390, top + 15, 1800, kLabelHeight));
        // The caption toggles the same bit as the LED beside it.
        connect(c.interruptLabels[row], &PanelLabel::clicked, this,
                [this, p, bit] { pio_->ToggleBit(PIORegister::InterruptControl, p, bit); });
    }

    addByteRow(p, "MaskControlLabel", "Mask Control Word", kMaskLabelTop, "MaskControlLEDs",
               PIORegister::Mask, c.maskLeds);

    addLabel(c.frame, ArrayName("RdyLabel", p), "Ready",
             QRect(kLedsLeft, kReadyTop + 15, kLineCaptionWidth, kLabelHeight));
    c.readyLed = addLed(c.frame, ArrayName("ReadyLED", p), QPoint(kLineLedLeft, kReadyTop));
    c.readyData = addLabel(c.frame, ArrayName("ReadyData", p), "00 (0)",
                           QRect(kLineLedLeft + 300, kReadyTop + 15, 900, kLabelHeight));
    addLabel(c.frame, ArrayName("StrobeLabel", p), "Strobe",
             QRect(kLedsLeft, kStrobeTop + 15, kLineCaptionWidth, kLabelHeight));
    c.strobeLed = addLed(c.frame, ArrayName("StrobeLED", p), QPoint(kLineLedLeft, kStrobeTop));
    addLabel(c.frame, ArrayName("INTLabel", p), "INT",
             QRect(1230, kStrobeTop + 15, 330, kLabelHeight));
    c.intLed = addLed(c.frame, ArrayName("INTLED", p), QPoint(1560, kStrobeTop));

    c.peripheralList = new QComboBox(c.frame);
    c.peripheralList->setObjectName(ArrayName("PeripheralConnect", p));
    c.peripheralList->setGeometry(TwipsToPixels(kPeripheralList, this));
    // Entries are added in the numeric order of PeripheralKind, since choosePeripheral casts the
    // list index straight back to a kind.
    for (int k = 0; k < kPeripheralKinds; ++k) {
        c.peripheralList->addItem(
            QString::fromUtf8(PeripheralEntry(static_cast<PeripheralKind>(k)).data()));
    }
    // activated: the entry already shown, chosen again, makes a fresh peripheral.
    connect(c.peripheralList, &QComboBox::activated, this,
            [this, p](int index) { choosePeripheral(p, index); });
}

// Puts a caption at top and the eight LEDs 195 below it, bit 7 at x = 90 and bit 0 at 90 + 7 * 240
// = 1770. The LEDs are stored by bit number, not by place, so the view can index them with the bit
// it tests.
void PIOWindow::addByteRow(int p, const char* labelName, const char* caption, int top,
                           const char* array, PIORegister reg, std::array<PanelLabel*, 8>& leds) {
    addLabel(ports_[p].frame, ArrayName(labelName, p), caption,
             QRect(kLedsLeft, top, 2100, kLedsUnderLabel));
    for (int bit = 0; bit < 8; ++bit) {
        leds[bit] = addBitLed(p, array, reg, bit,
                              QPoint(kLedsLeft + (7 - bit) * kBytePitch, top + kLedsUnderLabel));
    }
}

// Needs the port's frame to exist already. The click handler captures the register, port and bit
// by value, because these parameters are gone by the time it runs.
PanelLabel* PIOWindow::addBitLed(int p, const char* array, PIORegister reg, int bit, QPoint twips) {
    PanelLabel* led = addLed(ports_[p].frame, ArrayName(array, bit + 8 * p), twips);
    connect(led, &PanelLabel::clicked, this, [this, reg, p, bit] { pio_->ToggleBit(reg, p, bit); });
    return led;
}

void PIOWindow::openVectorEntry(int p) {
    // The port frames stand at the window's top, so only the left offset is added: for port B the
    // box opens at x = 2325 + 1590 = 3915, y = 1275 - 60 = 1215.
    const QPoint at(kPortFrameLeft[p] + kVectorValue.left(), kVectorValue.top() - kBoxAbove);
    entry_->openAt(at, PIOObject::kVectorEntry[p]);
}

// Replaces the port's peripheral, even when the same entry is chosen again. The old window is
// closed before the new one opens; a null pointer means there is none to close.
void PIOWindow::choosePeripheral(int p, int index) {
    if (QPointer<PeripheralWindow> old = peripheralWindows_[p]) {
        // The window goes with its frame around it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(old->parentWidget())) {
            sub->close();
        } else {
            // Without an MDI frame around it the window is closed directly.
            old->close();
        }
    }
    // Cleared first, so that the port does not refer to the old window while the new one is being
    // opened.
    peripheralWindows_[p] = nullptr;
    const auto kind = static_cast<PeripheralKind>(index);
    OpenedPeripheral opened = OpenPeripheral(frame_, kind);
    peripheralWindows_[p] = opened.window;
    pio_->ConnectPeripheral(p, std::move(opened.peripheral));
}

// --- the view ----------------------------------------------------------------

void PIOWindow::AddressChanged() {
    hardware_->showAddress();
}
void PIOWindow::AddressSetChanged() {
    hardware_->showAddressSet();
}
void PIOWindow::PriorityListChanged() {
    hardware_->showPriorityList();
}

void PIOWindow::INTLedChanged(int unit) {
    // The lowest bit of unit picks the port's controls, which keeps the index at 0 or 1, while the
    // device is asked with the whole number.
    showLed(ports_[unit & 1].intLed, pio_->INTLed(unit));
}

// Updates only the controls of the register named. port indexes ports_ directly, so it must be 0
// or 1.
void PIOWindow::PIORegisterChanged(int port, PIORegister reg) {
    PortControls& c = ports_[port];
    const PIOObject::Port& P = pio_->port(port);
    switch (reg) {
        case PIORegister::Mode:
            showLed(c.modeLeds[0], P.mode & 0x40);
            showLed(c.modeLeds[1], P.mode & 0x80);
            c.modeLabel->setText(ModeCaption(P.mode));
            break;
        case PIORegister::IOControl:
            for (int bit = 0; bit < 8; ++bit) showLed(c.ioLeds[bit], (P.ioControl >> bit) & 1);
            break;
        case PIORegister::InterruptVector:
            for (int bit = 1; bit < 8; ++bit) showLed(c.vectorLeds[bit], (P.vector >> bit) & 1);
            // The text shows the whole vector, including bit 0, which has no LED.
            c.vectorValue->setText(QString::fromStdString(ByteDisplay(P.vector)));
            break;
        case PIORegister::InterruptControl:
            for (int row = 0; row < 4; ++row) {
                const bool set = (P.interruptControl >> (7 - row)) & 1;
                showLed(c.interruptLeds[row], set);
                // Caption 0 of a row is for a set bit, caption 1 for a clear one: 0x90 reads "INT
                // Enabled", "OR Function", "Active Low", "Mask Follows" from the top.
                c.interruptLabels[row]->setText(kInterruptCaptions[row][set ? 0 : 1]);
            }
            break;
        case PIORegister::Mask:
            for (int bit = 0; bit < 8; ++bit) showLed(c.maskLeds[bit], (P.mask >> bit) & 1);
            break;
        case PIORegister::Data:
            // The data byte has no LEDs and appears only as text, beside the Ready LED.
            c.readyData->setText(QString::fromStdString(ByteDisplay(P.data)));
            break;
        case PIORegister::Handshake:
            showLed(c.readyLed, P.ready);
            showLed(c.strobeLed, P.strobePulse);
            break;
    }
}

}  // namespace corvalis
