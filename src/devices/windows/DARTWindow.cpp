/*
 * Shows one DART chip with a single set of register LEDs that serves both channels, the tab strip
 * choosing whose values they display. Clicks on LEDs go to the chip, which reports changes through
 * the view overrides; those read the chip again and repaint. A report for the hidden channel is
 * dropped, because switching tabs redraws all registers from the chip. Each channel has its own
 * input and output list, and a choice there closes the old peripheral window, opens the new one
 * and hands its peripheral to the chip. The constructor builds the controls first, then attaches
 * the view and loads.
 */
#include "devices/windows/DARTWindow.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>

#include "core/Machine.h"
#include "core/TextForms.h"
#include "devices/DARTLabels.h"
#include "devices/windows/HardwareFrame.h"
#include "devices/windows/PeripheralWindows.h"
#include "frame/MainForm.h"
#include "widgets/PanelFrame.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

// --- the layout, in twips ------------------------------------------------------
constexpr QSize kClientSize(12090, 6750);

// The tab strip: its tabs at the top, its body holding both rows of frames.
constexpr QRect kTabStrip(60, 60, 11970, 5580);
constexpr int kTabHeight = 330;

// A register frame: eight LEDs in a column, bit 7 at the top, each with its
// label to the right.
constexpr int kFrameHeight = 2415;
constexpr int kLedTop = 255;
constexpr int kLedPitch = 270;  // 30 apart, room for the outlines
constexpr int kLedLeft = 90;
constexpr int kLedSize = 240;
constexpr int kLabelLeft = 480;
constexpr int kLabelHeight = 195;

// Positions are in window coordinates, since the register frames are children of the window and
// not of the tab strip's body.
struct RegisterPlace {
    const char* caption;
    int left, top, width;
};
// RR0, RR1 in the top row, WR0, WR1, WR3, WR4, WR5 in the second, in the
// order of the register index.
constexpr RegisterPlace kRegisterPlaces[DARTObject::kRegisters] = {
    {"RR0", 120, 465, 2115},    {"RR1", 2295, 465, 1920},  {"WR0", 120, 3000, 2205},
    {"WR1", 2385, 3000, 2925},  {"WR3", 5370, 3000, 2640}, {"WR4", 8070, 3000, 1995},
    {"WR5", 10125, 3000, 1830},
};

// The outlined fields: register index, highest and lowest bit.
struct Field {
    // Both ends are inclusive, so 5, 3 outlines three LEDs.
    int index, high, low;
};
constexpr Field kFields[] = {
    {DARTObject::kWR0, 5, 3}, {DARTObject::kWR0, 2, 0}, {DARTObject::kWR1, 4, 3},
    {DARTObject::kWR3, 7, 6}, {DARTObject::kWR3, 4, 1}, {DARTObject::kWR4, 7, 6},
    {DARTObject::kWR4, 3, 2}, {DARTObject::kWR5, 6, 5},
};

// Beside RR1: the peripheral lists, the value label and the INT LED.
constexpr QRect kChannelPanel(4335, 465, 7620, 2415);
constexpr int kListLeft = 780;
constexpr int kListWidth = 2400;
constexpr int kListHeight = 315;
constexpr int kInputTop = 240;
constexpr int kOutputTop = 720;

// Below the tab strip.
constexpr QRect kVectorFrame(60, 5745, 4425, 900);
constexpr int kVectorLedTop = 480;
constexpr int kVectorLedLeft = 120;
constexpr int kVectorLedPitch = 300;
const HardwareLayout kHardware{
    .frame = QRect(4605, 5745, 3480, 900),
    .legend = QPoint(45, 300),
    .switches = QPoint(180, 300),
    .switchPitch = 150,
    .decoderLabel = QPoint(45, 585),
    .address = QRect(1530, 330, 810, 195),
    .addressSet = QPoint(1530, 555),
    .priority = QRect(2430, 285, 960, 315),
};
constexpr QRect kResetButton(10860, 6285, 1110, 360);

// Each index is register * 8 + bit. An outlined field has one label, at its highest bit: WR0's
// bits 5 to 3 are labelled at 2 * 8 + 5 = 21 only. Bits missing here have no label at all.
constexpr int kLabelIndexes[] = {0,  1,  2,  3,  4,  5,  7,  8,  12, 13, 14, 18, 21, 24, 25, 26, 28,
                                 29, 30, 31, 32, 36, 37, 39, 40, 41, 43, 47, 49, 51, 52, 54, 55};
// Register 0, bit 1. The next constant, 26 = 3 * 8 + 2, is bit 2 of WR1. Both must also appear in
// kLabelIndexes, since TabStrip1_Click uses the two labels without a null check.
constexpr int kRR0IntPendingLabel = 1;     // channel A only
constexpr int kWR1StatusVectorLabel = 26;  // channel B only

// None must stay first in both lists, because the constructor selects row 0 to mean no peripheral.
constexpr PeripheralKind kInputKinds[] = {PeripheralKind::None, PeripheralKind::InputLine,
                                          PeripheralKind::Keyboard};
constexpr PeripheralKind kOutputKinds[] = {PeripheralKind::None, PeripheralKind::LedLine,
                                           PeripheralKind::SegmentLed, PeripheralKind::GreenScreen};

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

QString channelLetter(int channel) {
    return channel == DARTObject::kChannelA ? QStringLiteral("A") : QStringLiteral("B");
}

}  // namespace

DARTWindow* DARTWindow::Open(MainForm& frame) {
    auto* window = new DARTWindow(frame, std::make_shared<DARTObject>(frame.machine()));
    window->showIn(frame);
    return window;
}

DARTWindow::DARTWindow(MainForm& frame, std::shared_ptr<DARTObject> chip)
    : DeviceWindow(chip, "DART", kClientSize), frame_(frame), chip_(std::move(chip)) {
    setObjectName("DARTObject");

    tabs_ = new QTabBar(this);
    tabs_->setObjectName("TabStrip1");
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    for (int c = 0; c < DARTObject::kChannels; ++c) {
        tabs_->addTab(QStringLiteral("Channel $").replace('$', channelLetter(c)));
    }
    // The tabs take the top 330 twips of the strip. The body below starts 15 twips higher than
    // their lower edge, at 60 + 330 - 15 = 375, so that the two meet without a gap.
    tabs_->setGeometry(TwipsToPixels(
        QRect(kTabStrip.left(), kTabStrip.top(), kTabStrip.width(), kTabHeight), this));
    auto* body = new QFrame(this);
    body->setFrameShape(QFrame::StyledPanel);
    body->setGeometry(TwipsToPixels(QRect(kTabStrip.left(), kTabStrip.top() + kTabHeight - 15,
                                          kTabStrip.width(), kTabStrip.height() - kTabHeight),
                                    this));
    // Puts the body behind its siblings; otherwise it would cover the lower edge of the tabs,
    // which were created before it.
    body->lower();

    buildRegisterFrames();
    buildChannelPanel();
    buildVectorFrame();
    hardware_ = new HardwareFrame(*chip_, chip_.get(), kHardware, images(), "AddressLabel", this);

    reset_ = new QPushButton("&Reset", this);
    reset_->setObjectName("Reset");
    reset_->setGeometry(TwipsToPixels(kResetButton, this));
    connect(reset_, &QPushButton::clicked, this, [this] { Reset_Click(); });

    // The load: channel A shown, the chip reset, the vector 0, no peripherals.
    tabs_->setCurrentIndex(0);
    // Connected only after the first tab is set, so the first drawing comes from the direct call
    // below. That call needs the labels, lists and LEDs built above.
    connect(tabs_, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    TabStrip1_Click();
    // Attached before the load so that its reports reach the window. By now hardware_ and the
    // other controls that the overrides use exist.
    chip_->attachView(this);
    chip_->Load();
    // Drawn from the chip directly, so the LED is right even if the load did not report it.
    drawINTLed();
    chip_->SetInterruptVector(0);
    for (int c = 0; c < DARTObject::kChannels; ++c) {
        // QComboBox emits activated only for a user's choice, so setting the row does not run the
        // handler; the calls below do that.
        inputLists_[c]->setCurrentIndex(0);
        outputLists_[c]->setCurrentIndex(0);
        PeripheralConnect_Click(c, false);
        PeripheralConnect_Click(c, true);
        // Set after both calls: while it is false, the handler does not skip a choice equal to the
        // stored one, so both empty choices reach the chip.
        channels_[c].chosen = true;
    }
}

// --- building ------------------------------------------------------------------

void DARTWindow::buildRegisterFrames() {
    for (int k = 0; k < DARTObject::kRegisters; ++k) {
        const RegisterPlace& place = kRegisterPlaces[k];
        auto* box = new PanelFrame(place.caption, QPoint(place.left, place.top), this);
        box->setObjectName(QString("Frame%1").arg(place.caption));
        box->setGeometry(
            TwipsToPixels(QRect(place.left, place.top, place.width, kFrameHeight), this));
        for (const Field& field : kFields) {
            if (field.index != k) continue;
            // Created before the LEDs of the same frame, so the LEDs stand above the outline and
            // still receive their clicks.
            auto* outline = new QFrame(box);
            outline->setStyleSheet("border: 1px solid gray;");
            // The outline starts at the highest bit, which is the topmost LED. For bits 5 to 3
            // that is 255 + 2 * 270 = 795; the height is 2 * 270 + 240 + 30 = 810, leaving 15
            // twips above and below.
            const int top = kLedTop + (7 - field.high) * kLedPitch;
            outline->setGeometry(
                TwipsToPixels(QRect(kLedLeft - 60, top - 15, kLedSize + 120,
                                    (field.high - field.low) * kLedPitch + kLedSize + 30),
                              this));
        }
        for (int b = 0; b < 8; ++b) {
            // The same numbering serves leds_, labels_ and the click handler: bit 7 of WR4,
            // register index 5, is 47.
            const int i = k * 8 + b;
            const int top = kLedTop + (7 - b) * kLedPitch;
            auto* led = new PanelLabel(box);
            led->setObjectName(QString("CCWLEDs(%1)").arg(i));
            led->setGeometry(TwipsToPixels(QRect(kLedLeft, top, kLedSize, kLedSize), this));
            led->setAlignment(Qt::AlignCenter);
            led->setPixmap(images().led(false));
            connect(led, &PanelLabel::clicked, this, [this, i] { CCWLEDs_Click(i); });
            leds_[i] = led;
        }
    }
    for (int i : kLabelIndexes) {
        // The label joins its LED's frame, so this loop has to run after all the LEDs exist.
        auto* box = leds_[i]->parentWidget();
        auto* label = new QLabel(box);
        label->setObjectName(QString("CCWLabels(%1)").arg(i));
        const int top = kLedTop + (7 - i % 8) * kLedPitch + (kLedSize - kLabelHeight) / 2;
        const int width = kRegisterPlaces[i / 8].width - kLabelLeft - 60;
        label->setGeometry(TwipsToPixels(QRect(kLabelLeft, top, width, kLabelHeight), this));
        // A first text for channel A with value 0; drawRegister replaces it once a channel is
        // shown.
        label->setText(text(DARTLabelText(i, DARTObject::kChannelA, 0)));
        labels_[i] = label;
    }
}

void DARTWindow::buildChannelPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("Picture1");
    panel->setGeometry(TwipsToPixels(kChannelPanel, this));
    auto place = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(TwipsToPixels(QRect(left, top, width, height), this));
    };
    auto* input = new QLabel("Input", panel);
    place(input, 0, kInputTop + 60, kListLeft - 60, kLabelHeight);
    auto* output = new QLabel("Output", panel);
    place(output, 0, kOutputTop + 60, kListLeft - 60, kLabelHeight);
    for (int c = 0; c < DARTObject::kChannels; ++c) {
        auto* in = new QComboBox(panel);
        in->setObjectName(QString("PeripheralConnect(%1)").arg(c));
        for (PeripheralKind kind : kInputKinds) {
            // The kind travels as item data because rows do not match the enumeration: Green
            // Screen is row 3 of the output list but has the value 5.
            in->addItem(text(std::string(PeripheralEntry(kind))), static_cast<int>(kind));
        }
        // Both channels' lists lie at the same place; TabStrip1_Click keeps only the shown
        // channel's pair visible.
        place(in, kListLeft, kInputTop, kListWidth, kListHeight);
        connect(in, &QComboBox::activated, this, [this, c] { PeripheralConnect_Click(c, false); });
        inputLists_[c] = in;

        auto* out = new QComboBox(panel);
        out->setObjectName(QString("OutputPeripheralConnect(%1)").arg(c));
        for (PeripheralKind kind : kOutputKinds) {
            out->addItem(text(std::string(PeripheralEntry(kind))), static_cast<int>(kind));
        }
        place(out, kListLeft, kOutputTop, kListWidth, kListHeight);
        connect(out, &QComboBox::activated, this, [this, c] { PeripheralConnect_Click(c, true); });
        outputLists_[c] = out;
    }
    valueLabel_ = new QLabel(panel);
    valueLabel_->setObjectName("RxTxValueLabel");
    place(valueLabel_, 0, 1260, kListLeft + kListWidth, kLabelHeight);
    valueLabel_->setText(text(DARTRxTxValueText(0)));

    intLed_ = new QLabel(panel);
    intLed_->setObjectName("INTLED");
    place(intLed_, 0, 1680, kLedSize, kLedSize);
    intLed_->setPixmap(images().led(false));
    auto* intCaption = new QLabel("INT", panel);
    place(intCaption, 300, 1680 + (kLedSize - kLabelHeight) / 2, 600, kLabelHeight);
}

void DARTWindow::buildVectorFrame() {
    auto* box = new PanelFrame("Interrupt Vector", kVectorFrame.topLeft(), this);
    box->setObjectName("FrameInterruptVector");
    box->setGeometry(TwipsToPixels(kVectorFrame, this));
    auto* label5 = new QLabel(box);
    label5->setObjectName("Label5");
    label5->setTextFormat(Qt::PlainText);
    // The caption is "(WR2 && RR2 Channel B)": a doubled ampersand shows as one.
    label5->setText("(WR2 & RR2 Channel B)");
    label5->setGeometry(TwipsToPixels(QRect(120, 240, 3000, kLabelHeight), this));
    // Bit 0 gets no LED, so its entry in vectorLeds_ is not set here and loops over the array
    // start at 1.
    for (int b = 7; b >= 1; --b) {
        auto* led = new PanelLabel(box);
        led->setObjectName(QString("IntVector(%1)").arg(b));
        led->setAlignment(Qt::AlignCenter);
        led->setPixmap(images().led(false));
        const int left = kVectorLedLeft + (7 - b) * kVectorLedPitch;
        led->setGeometry(TwipsToPixels(QRect(left, kVectorLedTop, kLedSize, kLedSize), this));
        connect(led, &PanelLabel::clicked, this, [this, b] { IntVector_Click(b); });
        vectorLeds_[b] = led;
    }
    vectorLabel_ = new QLabel(box);
    vectorLabel_->setObjectName("Label12");
    // Starts 120 twips after the slot that bit 0 would have: 120 + 7 * 300 + 120 = 2340.
    vectorLabel_->setGeometry(TwipsToPixels(
        QRect(kVectorLedLeft + 7 * kVectorLedPitch + 120, kVectorLedTop + 15, 1200, kLabelHeight),
        this));
    vectorLabel_->setText(text(ByteDisplay(0)));
}

// --- the user's actions --------------------------------------------------------------

int DARTWindow::ShownChannel() const {
    // Gives -1 while there is no tab strip or no current tab. Callers must test for a negative
    // result before using it as an index.
    return tabs_ ? tabs_->currentIndex() : -1;
}

void DARTWindow::TabStrip1_Click() {
    const int c = ShownChannel();
    if (c < 0) return;
    // These two bits have a meaning in one channel only, so their labels are hidden for the other.
    // The LEDs themselves stay visible.
    labels_[kRR0IntPendingLabel]->setVisible(c == DARTObject::kChannelA);
    labels_[kWR1StatusVectorLabel]->setVisible(c == DARTObject::kChannelB);
    for (int other = 0; other < DARTObject::kChannels; ++other) {
        inputLists_[other]->setVisible(other == c);
        outputLists_[other]->setVisible(other == c);
    }
    // The LEDs still show the previous channel, so all the registers are drawn again from the
    // chip.
    for (int k = 0; k < DARTObject::kRegisters; ++k) drawRegister(c, k);
}

void DARTWindow::CCWLEDs_Click(int index) {
    const int c = ShownChannel();
    if (c < 0) return;
    // Splits the index back into register and bit: 47 gives 47 / 8 = 5 and 47 % 8 = 7. The bit
    // changes in the channel shown at the click.
    chip_->ToggleRegisterBit(c, index / 8, index % 8);
}

void DARTWindow::IntVector_Click(int bit) {
    chip_->ToggleVectorBit(bit);
}

// The load makes the first choice of each list, "<No Connection>", which
// opens nothing; later the same entry again does nothing either.
void DARTWindow::PeripheralConnect_Click(int channel, bool output) {
    QComboBox* list = output ? outputLists_[channel] : inputLists_[channel];
    ChannelChoices& ch = channels_[channel];
    const auto kind = static_cast<PeripheralKind>(list->currentData().toInt());
    // A reference into the channel's stored choices, so the assignment at the end of the method
    // updates the stored choice.
    PeripheralKind& last = output ? ch.OutputChoice : ch.InputChoice;
    // Choosing the same entry again must not close and reopen its window. During the load chosen
    // is still false, which lets the first choice through.
    if (ch.chosen && kind == last) return;
    QPointer<PeripheralWindow>& window = output ? ch.outputWindow : ch.inputWindow;
    // The QPointer turns null when its window is destroyed, so a window the user has already
    // closed and destroyed is not touched again.
    if (window) {
        // The window goes with its frame around it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            sub->close();
        } else {
            window->close();
        }
    }
    // The old window is closed before the new one opens. The window is only watched, while the
    // peripheral is moved to the chip, where it replaces the channel's previous one in that
    // direction.
    OpenedPeripheral opened = OpenPeripheral(frame_, kind);
    window = opened.window;
    if (output) {
        chip_->SetOutputPeripheral(channel, std::move(opened.peripheral));
    } else {
        chip_->SetInputPeripheral(channel, std::move(opened.peripheral));
    }
    last = kind;
}

void DARTWindow::Reset_Click() {
    chip_->Reset();
    // Redraws the LED from the chip after the reset, without relying on a report for it.
    drawINTLed();
}

// --- drawing ---------------------------------------------------------------------

void DARTWindow::RegisterChanged(int channel, int index) {
    const int shown = ShownChannel();
    // With a tab shown, only its channel may touch the shared LEDs. With none shown, the report is
    // drawn whichever channel it names.
    if (shown >= 0 && shown != channel) return;
    drawRegister(channel, index);
}

void DARTWindow::drawRegister(int channel, int index) {
    const int value = chip_->Register(channel, index);
    for (int b = 0; b < 8; ++b) {
        leds_[index * 8 + b]->setPixmap(images().led((value >> b & 1) != 0));
        QLabel* label = labels_[index * 8 + b];
        // Only the bits in kLabelIndexes have a label. The text is made from the whole register
        // value, so a field's label can name the combination of its bits.
        if (label) label->setText(text(DARTLabelText(index * 8 + b, channel, value)));
    }
}

void DARTWindow::InterruptVectorChanged() {
    const int vector = chip_->InterruptVector();
    // Bit 0 has no LED, though the label below is still made from the whole vector.
    for (int b = 1; b < 8; ++b) vectorLeds_[b]->setPixmap(images().led((vector >> b & 1) != 0));
    vectorLabel_->setText(text(ByteDisplay(vector)));
}

void DARTWindow::RxTxValueChanged() {
    valueLabel_->setText(text(DARTRxTxValueText(chip_->RxTxValue())));
}

// The unit is ignored, since the window has one INT LED for the whole chip, read as unit 0.
void DARTWindow::INTLedChanged(int) {
    drawINTLed();
}

void DARTWindow::drawINTLed() {
    intLed_->setPixmap(images().led(chip_->INTLed(0)));
}

void DARTWindow::AddressChanged() {
    hardware_->showAddress();
}

void DARTWindow::AddressSetChanged() {
    hardware_->showAddressSet();
}

void DARTWindow::PriorityListChanged() {
    hardware_->showPriorityList();
}

}  // namespace corvalis
