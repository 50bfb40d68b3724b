/*
 * Lays out one CTC chip's controls, turns clicks into calls on the chip, and redraws from the
 * chip's state when it reports a change. Click handlers paint nothing themselves: they hand the
 * chip a new word or link, or open the hex box with a key, and the CTCView overrides read the
 * results back. The chip holds the values, the window only pointers to its controls. Since the
 * overrides use those pointers unchecked, the constructor builds the controls before it attaches
 * the view and loads the chip.
 */
#include "devices/windows/CTCWindow.h"

#include <QApplication>
#include <QPushButton>

#include "core/TextForms.h"
#include "devices/CTCControlWord.h"
#include "devices/windows/HardwareFrame.h"
#include "devices/windows/HexEntryBox.h"
#include "frame/MainForm.h"
#include "widgets/PanelFrame.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

// --- the layout, in twips ------------------------------------------------------
constexpr QSize kClientSize(9525, 4755);

// The channel frames, side by side from channel 0 at the left, the cascade
// pictures in the gaps between them.
constexpr int kChannelTop = 60;
constexpr int kChannelLeft = 60;
// Frames repeat every 2055 + 375 = 2430 twips, so channels 0 to 3 start at 60, 2490, 4920 and
// 7350; the last ends at 9405, inside the client width of 9525.
constexpr int kChannelWidth = 2055;
constexpr int kChannelHeight = 3585;
constexpr int kChannelGap = 375;
constexpr int kCascadeSize = 300;
constexpr int kCascadeTop = kChannelTop + 1500;

// Inside a channel frame: bits 7 to 1 top to bottom, each LED with its label
// to the right; then the time constant, the down counter, the button and the
// two LEDs.
constexpr int kLedSize = 240;
constexpr int kLedLeft = 90;
constexpr int kBit7Top = 255;
constexpr int kLedPitch = 270;
constexpr int kLabelLeft = 420;
constexpr int kLabelHeight = 195;
// Leaves 60 twips free at the frame's right edge: 2055 - 420 - 60 = 1575.
constexpr int kLabelWidth = kChannelWidth - kLabelLeft - 60;
constexpr int kValueWidth = kChannelWidth - kLedLeft - 60;
constexpr int kTimeConstantTop = 2220;
constexpr int kDownCounterTop = 2490;
constexpr QRect kClkTrgButton(kLedLeft, 2790, 975, 330);
constexpr int kLampTop = 3225;
constexpr int kZeroCountLeft = kLedLeft;
constexpr int kInterruptLeft = 1170;
constexpr int kLampCaptionGap = 300;  // from an LED's left to its caption
// The hex box opens this far right of a channel frame's left, over the digits.
constexpr int kChannelValueOffset = 1200;
// And 60 above the label it edits.
constexpr int kBoxAbove = 60;

// Under the channels.
constexpr int kBottomTop = 3735;
constexpr QRect kVectorFrame(kChannelLeft, kBottomTop, kChannelWidth, 900);
constexpr int kVectorLedTop = 270;
constexpr int kVectorLedPitch = 300;
constexpr int kVectorLabelTop = 600;
const HardwareLayout kHardware{
    .frame = QRect(2490, kBottomTop, 3180, 900),
    .legend = QPoint(60, 300),
    .switches = QPoint(195, 300),
    .switchPitch = 150,
    .decoderLabel = QPoint(60, 585),
    .address = QRect(1500, 315, 810, 195),
    .addressSet = QPoint(1500, 555),
    .priority = QRect(2370, 285, 720, 300),
};
constexpr QRect kResetButton(8295, 4275, 1110, 360);

int channelLeft(int n) {
    return kChannelLeft + n * (kChannelWidth + kChannelGap);
}
// Bit 7 sits at 255 and each lower bit 270 further down, which puts bit 1, the lowest one drawn,
// at 255 + 6 * 270 = 1875.
int bitTop(int bit) {
    return kBit7Top + (7 - bit) * kLedPitch;
}

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Appends the channel as a single digit, so n must lie between 0 and 9. The result tells the hex
// box which channel's value it edits.
std::string channelKey(std::string_view kind, int n) {
    return std::string(kind) + static_cast<char>('0' + n);
}

}  // namespace

CTCWindow* CTCWindow::Open(MainForm& frame) {
    auto* window = new CTCWindow(std::make_shared<CTCObject>(frame.machine()));
    window->showIn(frame);
    return window;
}

// Bases are initialised before members, so DeviceWindow still receives a full pointer although
// chip_ takes it by move afterwards.
CTCWindow::CTCWindow(std::shared_ptr<CTCObject> chip)
    : DeviceWindow(chip, "CTC", kClientSize),
      cascadeImages_(qApp->devicePixelRatio()),
      chip_(std::move(chip)) {
    setObjectName("CTCObject");

    for (int n = 0; n < ctc::kChannels; ++n) buildChannel(n);
    // Link n joins channel n to channel n + 1, so there is one link fewer than there are channels.
    for (int n = 0; n < ctc::kChannels - 1; ++n) {
        auto* link = new PanelLabel(this);
        link->setObjectName(QString("CascadeImage(%1)").arg(n));
        link->setAlignment(Qt::AlignCenter);
        // Centres the 300 wide picture in the 375 wide gap. For n = 0 this gives 60 + 2055 + 37 =
        // 2152, integer division dropping the half twip.
        const int left = channelLeft(n) + kChannelWidth + (kChannelGap - kCascadeSize) / 2;
        link->setGeometry(
            TwipsToPixels(QRect(left, kCascadeTop, kCascadeSize, kCascadeSize), this));
        // The link is read at the click, not when connecting, so a click inverts what the chip
        // holds at that moment.
        connect(link, &PanelLabel::clicked, this,
                [this, n] { chip_->SetCascadeLink(n, !chip_->CascadeLink(n)); });
        cascade_[n] = link;
    }
    buildVectorFrame();

    hardware_ = new HardwareFrame(*chip_, chip_.get(), kHardware, images(), "AddressLabel", this);
    reset_ = new QPushButton("&Reset", this);
    reset_->setObjectName("Reset");
    reset_->setGeometry(TwipsToPixels(kResetButton, this));
    connect(reset_, &QPushButton::clicked, this, [this] { chip_->Reset(); });

    // Made last, so that it stands above every control it opens over.
    entry_ = new HexEntryBox(*chip_, this);
    connect(hardware_, &HardwareFrame::addressClicked, this, [this] {
        openEntry(kHardware.frame.topLeft(), kHardware.address.topLeft(),
                  DeviceBase::kAddressEntry);
    });

    // The load: registration and address 0, the chip's reset (every label
    // from the word 02H, 0 in every value), the lowest free priority slot.
    chip_->attachView(this);
    // Draws the pictures straight from the chip, so they are right whether or not the load reports
    // the links.
    for (int n = 0; n < ctc::kChannels - 1; ++n) CascadeLinkChanged(n);
    chip_->Load();
}

// --- building ------------------------------------------------------------------

void CTCWindow::buildChannel(int n) {
    ChannelControls& c = channels_[n];
    const QPoint place(channelLeft(n), kChannelTop);
    c.frame =
        new PanelFrame(QStringLiteral("Channel $").replace('$', QString::number(n)), place, this);
    c.frame->setObjectName(QString("CTCFrame(%1)").arg(n));
    c.frame->setGeometry(TwipsToPixels(QRect(place, QSize(kChannelWidth, kChannelHeight)), this));

    // Bit 0 is left out, so leds[0] and labels[0] stay null and loops over these arrays must start
    // at 1. The object names still count eight per channel: bit 3 of channel 2 is 2 * 8 + 3 = 19.
    for (int b = 7; b >= 1; --b) {
        const int index = n * 8 + b;
        PanelLabel* led =
            addLed(c.frame, QString("CCWLEDs(%1)").arg(index), QPoint(kLedLeft, bitTop(b)));
        connect(led, &PanelLabel::clicked, this, [this, n, b] { CCWLEDs_Click(n, b); });
        c.leds[b] = led;
        // Centres the 195 high label on the 240 high LED by moving it down 45 / 2 = 22 twips.
        const int top = bitTop(b) + (kLedSize - kLabelHeight) / 2;
        PanelLabel* label = addLabel(c.frame, QString("CCWLabels(%1)").arg(index), QString(),
                                     QRect(kLabelLeft, top, kLabelWidth, kLabelHeight));
        connect(label, &PanelLabel::clicked, this, [this, n, b] { CCWLEDs_Click(n, b); });
        c.labels[b] = label;
    }

    c.timeConstant = addLabel(c.frame, QString("TCWLabel(%1)").arg(n), QString(),
                              QRect(kLedLeft, kTimeConstantTop, kValueWidth, kLabelHeight));
    connect(c.timeConstant, &PanelLabel::clicked, this, [this, n] {
        openEntry(channels_[n].frame->twips(), QPoint(kChannelValueOffset, kTimeConstantTop),
                  channelKey(CTCObject::kTimeConstantEntry, n));
    });
    c.downCounter = addLabel(c.frame, QString("DCVLabel(%1)").arg(n), QString(),
                             QRect(kLedLeft, kDownCounterTop, kValueWidth, kLabelHeight));
    connect(c.downCounter, &PanelLabel::clicked, this, [this, n] {
        openEntry(channels_[n].frame->twips(), QPoint(kChannelValueOffset, kDownCounterTop),
                  channelKey(CTCObject::kDownCounterEntry, n));
    });

    c.clkTrg = new QPushButton("Clk/Trg", c.frame);
    c.clkTrg->setObjectName(QString("ClkTrg(%1)").arg(n));
    c.clkTrg->setGeometry(TwipsToPixels(kClkTrgButton, this));
    connect(c.clkTrg, &QPushButton::clicked, this, [this, n] { chip_->PulseClkTrg(n); });

    const int captionTop = kLampTop + (kLedSize - kLabelHeight) / 2;
    c.zeroCount = addLed(c.frame, QString("ZCLED(%1)").arg(n), QPoint(kZeroCountLeft, kLampTop));
    addLabel(c.frame, QString(), "ZC/T0",
             QRect(kZeroCountLeft + kLampCaptionGap, captionTop, 750, kLabelHeight));
    c.interrupt = addLed(c.frame, QString("INTLED(%1)").arg(n), QPoint(kInterruptLeft, kLampTop));
    addLabel(c.frame, QString(), "INT",
             QRect(kInterruptLeft + kLampCaptionGap, captionTop, 450, kLabelHeight));
}

void CTCWindow::buildVectorFrame() {
    auto* box = new PanelFrame("Interrupt Vector", kVectorFrame.topLeft(), this);
    box->setObjectName("FrameInterruptVector");
    box->setGeometry(TwipsToPixels(kVectorFrame, this));
    // Bits run left to right from 7 at 90 to 3 at 90 + 4 * 300 = 1290. Entries 0 to 2 of
    // vectorLeds_ stay null.
    for (int b = 7; b >= 3; --b) {
        const int left = kLedLeft + (7 - b) * kVectorLedPitch;
        PanelLabel* led = addLed(box, QString("IntVector(%1)").arg(b), QPoint(left, kVectorLedTop));
        connect(led, &PanelLabel::clicked, this, [this, b] { IntVector_Click(b); });
        vectorLeds_[b] = led;
    }
    vectorLabel_ =
        addLabel(box, "Label12", QString(), QRect(kLedLeft, kVectorLabelTop, 1500, kLabelHeight));
    connect(vectorLabel_, &PanelLabel::clicked, this, [this] {
        openEntry(kVectorFrame.topLeft(), QPoint(kLedLeft, kVectorLabelTop),
                  CTCObject::kVectorEntry);
    });
}

// --- the user's actions --------------------------------------------------------------

void CTCWindow::openEntry(QPoint frame, QPoint label, std::string_view key) {
    // The label is given relative to its frame, so the frame's own place is added. For channel 1's
    // time constant: (2490, 60) + (1200, 2220) - (0, 60) = (3690, 2220).
    entry_->openAt(frame + label - QPoint(0, kBoxAbove), key);
}

void CTCWindow::CCWLEDs_Click(int channel, int bit) {
    // XOR flips the one bit and keeps the rest: with bit 7 clicked, 02H is sent as 82H. The LED
    // follows through ControlWordChanged.
    chip_->SetControlWord(channel, chip_->ControlWord(channel) ^ (1 << bit));
}

void CTCWindow::IntVector_Click(int bit) {
    // Flips one bit of the vector, for example 08H to 48H for bit 6. Only bits 3 to 7 have an LED
    // connected to this.
    chip_->SetInterruptVector(chip_->InterruptVector() ^ (1 << bit));
}

// --- CTCView -----------------------------------------------------------------------

void CTCWindow::AddressChanged() {
    hardware_->showAddress();
}

void CTCWindow::AddressSetChanged() {
    hardware_->showAddressSet();
}

void CTCWindow::PriorityListChanged() {
    hardware_->showPriorityList();
}

void CTCWindow::ControlWordChanged(int channel) {
    const int word = chip_->ControlWord(channel);
    const ChannelControls& c = channels_[channel];
    // Starts at 1 because bit 0 has null pointers. The shift binds tighter than the AND, so 82H
    // lights bits 7 and 1. Each label's text depends on its bit's state and changes with it.
    for (int b = 1; b <= 7; ++b) {
        const bool set = word >> b & 1;
        showLed(c.leds[b], set);
        c.labels[b]->setText(text(ctc::ControlBitLabel(b, set)));
    }
}

void CTCWindow::TimeConstantChanged(int channel) {
    channels_[channel].timeConstant->setText("Time Constant: " +
                                             text(ByteDisplay(chip_->TimeConstant(channel))));
}

void CTCWindow::DownCounterChanged(int channel) {
    const ChannelControls& c = channels_[channel];
    c.downCounter->setText("Down Counter: " + text(ByteDisplay(chip_->DownCounter(channel))));
    // The view has no separate report for the zero count LED, so it is refreshed together with the
    // counter.
    showLed(c.zeroCount, chip_->ZeroCountLed(channel));
}

void CTCWindow::CascadeLinkChanged(int channel) {
    // The last channel has no link to its right and no entry in cascade_; it is ignored here, as
    // is a number out of range.
    if (channel < 0 || channel >= ctc::kChannels - 1) return;
    const bool linked = chip_->CascadeLink(channel);
    cascade_[channel]->setPixmap(cascadeImages_.picture(linked));
    // Keeps the shown state as text too, since a pixmap cannot be asked which picture it is.
    cascade_[channel]->setProperty("picture",
                                   linked ? QStringLiteral("Linked") : QStringLiteral("Unlinked"));
}

void CTCWindow::InterruptVectorChanged() {
    const int vector = chip_->InterruptVector();
    // Bits 0 to 2 have no LED, but the label below is made from the whole vector.
    for (int b = 3; b <= 7; ++b) showLed(vectorLeds_[b], vector >> b & 1);
    vectorLabel_->setText(text(ByteDisplay(vector)));
}

void CTCWindow::INTLedChanged(int unit) {
    // A unit that is not a channel has no frame here, so it must not index channels_.
    if (unit < 0 || unit >= ctc::kChannels) return;
    showLed(channels_[unit].interrupt, chip_->INTLed(unit));
}

}  // namespace corvalis
