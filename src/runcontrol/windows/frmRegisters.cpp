#include "runcontrol/windows/frmRegisters.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "core/Machine.h"
#include "core/TextForms.h"
#include "frame/WindowListMenu.h"
#include "runcontrol/RegisterEntry.h"
#include "runcontrol/RunControl.h"
#include "runcontrol/windows/RegisterEntryBox.h"
#include "widgets/PanelFont.h"
#include "widgets/PanelFrame.h"
#include "widgets/MenuItem.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

// --- the layout, in twips ----------------------------------------------------
// Frames are placed in the window, their contents in the frame. Every frame
// of registers is 720 high; value labels are 195 high at top 435.

// The client area left by an outer size of 9750 by 5250 under a tool-window
// caption and border.
constexpr QSize kClientSize(9660, 4905);

constexpr int kFrameHeight = 720;
constexpr int kWideFrame = 1755;    // A..L, F, F', BC, DE, HL, IX, IY, SP
constexpr int kNarrowFrame = 1155;  // the primed registers, I, R and the ports
constexpr int kValueTop = 435;
constexpr int kLabelHeight = 195;
constexpr int kLedTop = 210;
constexpr int kLedSize = 240;
constexpr int kBit7Left = 90;
constexpr int kBitPitch = 195;
constexpr int kLabelGap = 45;  // keeps a label off the etched border or its neighbour

// The box opens 60 above the label it edits and is 600 by 285.
constexpr int kBoxAbove = 60;
constexpr QSize kBoxSize(600, 285);
// Where the box opens, left of a label's position, so it lies over the digits.
constexpr int kByteHexOffset = -390;
constexpr int kIHexOffset = -330;
constexpr int kWordHexOffset = -200;
constexpr int kPCOffset = -120;
constexpr int kPortHexOffset = -300;
constexpr int kMemoryWordOffset = 330;
constexpr int kPortByteOffset = 260;

// A row of the byte tables. Its place is in twips in the window, and its lower-cased name also
// starts the entry keys of its value labels, if it has them, so "At" leads to "at dec" and "at
// hex".
struct ByteFrame {
    const char* caption;
    const char* name;  // "A" gives RegADecValue, RegAHexValue, RegABit(k)
    Reg reg;
    int left, top;
};

// A to L: bit LEDs, the signed decimal and the hex value.
constexpr ByteFrame kMainBytes[] = {
    {"A", "A", Reg::A, 15, -15},    {"B", "B", Reg::B, 15, 705},    {"C", "C", Reg::C, 1800, 705},
    {"D", "D", Reg::D, 15, 1425},   {"E", "E", Reg::E, 1800, 1425}, {"H", "H", Reg::H, 15, 2145},
    {"L", "L", Reg::L, 1800, 2145},
};
constexpr int kMainHexLeft = 1455;

// A' to L': the plain decimal and the hex value.
constexpr ByteFrame kPrimedBytes[] = {
    {"A'", "At", Reg::At, 6045, -15},  {"B'", "Bt", Reg::Bt, 6045, 705},
    {"C'", "Ct", Reg::Ct, 7230, 705},  {"D'", "Dt", Reg::Dt, 6045, 1425},
    {"E'", "Et", Reg::Et, 7230, 1425}, {"H'", "Ht", Reg::Ht, 6045, 2145},
    {"L'", "Lt", Reg::Lt, 7230, 2145},
};
constexpr int kPrimedHexLeft = 825;

// F and F': bit LEDs with the flag letters under them.
constexpr ByteFrame kFlagBytes[] = {
    {"F", "F", Reg::F, 1800, -15},
    {"F'", "Ft", Reg::Ft, 7230, -15},
};
struct FlagLetter {
    int bit;
    const char* letter;  // nullptr: the P/V letter label
};
// Bits 5 and 3 have no entry, so their LEDs stand without a letter.
constexpr FlagLetter kFlagLetters[] = {{7, "S"},     {6, "Z"}, {4, "H"},
                                       {2, nullptr}, {1, "N"}, {0, "C"}};

// A null prefix does more than drop the memory word: buildPanel also takes it as the sign of a
// primed pair and picks the narrow frame and its hex column.
struct WordFrame {
    const char* caption;
    const char* name;    // "BC" gives RegBCDecValue, RegBCHexValue, RegBCIndexValue
    const char* prefix;  // of the memory word label; nullptr: none
    int left, top;
};

// BC, DE, HL (signed), then BC', DE', HL' (plain), in pair order.
constexpr WordFrame kPairs[] = {
    {"BC", "BC", "(BC) = ", 3585, 705},  {"DE", "DE", "(DE) = ", 3585, 1425},
    {"HL", "HL", "(HL) = ", 3585, 2145}, {"BC'", "BCt", nullptr, 8415, 705},
    {"DE'", "DEt", nullptr, 8415, 1425}, {"HL'", "HLt", nullptr, 8415, 2145},
};
constexpr int kPairHexLeft = 1260;
constexpr int kPrimedPairHexLeft = 675;
constexpr int kMemoryWordLeft = 765;
constexpr int kMemoryWordTop = 180;

struct IndexFrame {
    const char* caption;
    const char* prefix;
    Reg reg;
    int left;
};
constexpr IndexFrame kIndexRegisters[] = {
    {"IX", "(IX) = ", Reg::IX, 15},
    {"IY", "(IY) = ", Reg::IY, 1800},
    {"SP", "(SP) = ", Reg::SP, 3585},
};
constexpr int kIndexTop = 3105;

constexpr int kBottomRowTop = 4050;

struct LampPlace {
    Lamp lamp;
    const char* name;
    const char* caption;
    int left, top;
};
constexpr LampPlace kStatusLamps[] = {
    {Lamp::Busack, "BusackLED", "Busack", 6105, 3495},
    {Lamp::INT, "INTLED", "INT", 6105, 3705},
    {Lamp::Halt, "HaltLED", "HALT", 7335, 3495},
    {Lamp::NMI, "NMILED", "NMI", 8505, 3495},
};
constexpr QSize kButtonSize(1155, 360);

QString lower(const char* name) {
    return QString::fromLatin1(name).toLower();
}

// Builds the key that names a label's value to the entry code: name "BCt" and form "hex" give "bct
// hex". EntryModeOf and CommitRegisterEntry receive the key in this spelling, so the names in the
// tables are not free to change.
std::string keyOf(const char* name, const char* form) {
    return (lower(name) + QLatin1Char(' ') + QLatin1String(form)).toStdString();
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// The pair a register belongs to: 0..5 for BC, DE, HL, BC', DE', HL'; -1 for none.
int pairOf(Reg reg) {
    // The result indexes pairs_, kPairs, kHigh and kLow alike, so a change of order here has to be
    // made in all of them. Both halves of a pair give the same number.
    switch (reg) {
        case Reg::B:
        case Reg::C: return 0;
        case Reg::D:
        case Reg::E: return 1;
        case Reg::H:
        case Reg::L: return 2;
        case Reg::Bt:
        case Reg::Ct: return 3;
        case Reg::Dt:
        case Reg::Et: return 4;
        case Reg::Ht:
        case Reg::Lt: return 5;
        default: return -1;
    }
}

}  // namespace

frmRegisters::frmRegisters(MainForm& frame, QWidget* parent)
    : QWidget(parent),
      machine_(frame.machine()),
      run_(machine_.run),
      ImageList1(qApp->devicePixelRatio()) {
    setObjectName("frmRegisters");
    setWindowTitle("Z80 registers");
    setFont(PanelFont(this));
    // Opaque, so that a label's repaint stops here and never reaches the
    // subwindow's frame behind it.
    setAutoFillBackground(true);
    setFixedSize(TwipsToPixels(kClientSize, this));
    // The panel comes first because bindRunControls connects its widgets. All three steps precede
    // attachView because RegisterChanged, LampChanged and BreakBeforeChanged use labels, LEDs and
    // break items unchecked.
    buildPanel();
    buildMenus(frame);
    bindRunControls();

    // The P/V letters read "V" at every load, whatever a run left in them.
    machine_.regs.setFPVLetter('V');
    machine_.regs.setFtPVLetter('V');
    machine_.regs.attachView(this);
    run_.attachView(this);
    // Runs last, with both views attached, so that what it changes can be shown at once.
    run_.PowerOn();
}

frmRegisters::~frmRegisters() {
    // Detach first: the unload must not reach widgets that are going.
    run_.attachView(nullptr);
    machine_.regs.attachView(nullptr);
    run_.Unload();
}

// --- building the panel --------------------------------------------------------

PanelFrame* frmRegisters::addFrame(const QString& caption, QRect twips) {
    // The origin is passed on in twips as well, because addValueLabel reads it back to place the
    // entry box in window coordinates.
    auto* frame = new PanelFrame(caption, twips.topLeft(), this);
    frame->setGeometry(TwipsToPixels(twips, this));
    return frame;
}

PanelLabel* frmRegisters::addLabel(QWidget* parent, const QString& name, QPoint twips,
                                   int widthTwips, const QString& caption) {
    auto* label = new PanelLabel(parent);
    label->setObjectName(name);
    label->setText(caption);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(TwipsToPixels(QRect(twips, QSize(widthTwips, kLabelHeight)), this));
    return label;
}

// Makes a dark LED without a click handler; addByteLeds and addLatch connect one, while the lamps
// stay display only.
PanelLabel* frmRegisters::addLed(QWidget* parent, const QString& name, QPoint twips) {
    auto* led = new PanelLabel(parent);
    led->setObjectName(name);
    led->setAlignment(Qt::AlignCenter);
    showPicture(led, false);
    led->setGeometry(TwipsToPixels(QRect(twips, QSize(kLedSize, kLedSize)), this));
    return led;
}

PanelLabel* frmRegisters::addValueLabel(PanelFrame* frame, const QString& name, QPoint twips,
                                        int widthTwips, const QString& caption,
                                        const std::string& key, int offset) {
    PanelLabel* label = addLabel(frame, name, twips, widthTwips, caption);
    label->setCursor(Qt::IBeamCursor);
    // The frame's place in twips: the box opens relative to it.
    const QPoint frameTwips = frame->twips();
    // The box is a child of the window and the label a child of the frame, so both origins are
    // added. For A's hex value that is x = 1455 + 15 - 390 = 1080 and y = 435 - 15 - 60 = 360.
    const QPoint box(twips.x() + frameTwips.x() + offset, twips.y() + frameTwips.y() - kBoxAbove);
    // Box position and key are captured by value, since the caller's key string may be a temporary
    // that is gone before the first click.
    connect(label, &PanelLabel::clicked, this, [this, box, key] { openEntry(box, key); });
    return label;
}

void frmRegisters::addByteLeds(PanelFrame* frame, Views& views, const QString& name, Reg reg) {
    for (int bit = 7; bit >= 0; --bit) {
        // Bit 7 stands leftmost at 90 and bit 0 rightmost at 90 + 7 * 195 = 1455.
        const QPoint at(kBit7Left + (7 - bit) * kBitPitch, kLedTop);
        PanelLabel* led = addLed(frame, QStringLiteral("Reg%1Bit(%2)").arg(name).arg(bit), at);
        connect(led, &PanelLabel::clicked, this, [this, reg, bit] { toggleBit(reg, bit); });
        // Indexed by bit number rather than screen position, as showLeds shifts the value by the
        // same index.
        views.leds[bit] = led;
    }
    views.ledCount = 8;
}

void frmRegisters::addLatch(PanelFrame* frame, Reg reg, const QString& name, int left,
                            const QString& letter) {
    Views& views = views_[static_cast<int>(reg)];
    views.leds[0] = addLed(frame, name, QPoint(left, kLedTop));
    views.ledCount = 1;
    connect(views.leds[0], &PanelLabel::clicked, this,
            [this, reg] { ToggleRegisterBit(machine_, reg, 0); });
    PanelLabel* under = addLabel(frame, QString(), QPoint(left, kValueTop), kLedSize, letter);
    under->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

// Creates the widgets of the panel, the table-driven frames first and the single ones after. Each
// register that RegisterChanged handles needs its labels or LEDs stored here, for that method
// writes to them without a check.
void frmRegisters::buildPanel() {
    auto place = [this](const QString& caption, QPoint at, int width, int height = kFrameHeight) {
        return addFrame(caption, QRect(at, QSize(width, height)));
    };

    for (const ByteFrame& row : kMainBytes) {
        PanelFrame* frame = place(row.caption, {row.left, row.top}, kWideFrame);
        Views& v = views_[static_cast<int>(row.reg)];
        const QString name = row.name;
        addByteLeds(frame, v, name, row.reg);
        // Each label ends 45 twips short of its neighbour or the border: the decimal is 1455 - 75
        // - 45 = 1335 wide and the hex 1755 - 1455 - 45 = 255.
        v.dec = addValueLabel(frame, "Reg" + name + "DecValue", {75, kValueTop},
                              kMainHexLeft - 75 - kLabelGap, "0", keyOf(row.name, "dec"), 0);
        v.hex = addValueLabel(frame, "Reg" + name + "HexValue", {kMainHexLeft, kValueTop},
                              kWideFrame - kMainHexLeft - kLabelGap, "00", keyOf(row.name, "hex"),
                              kByteHexOffset);
    }

    for (const ByteFrame& row : kFlagBytes) {
        PanelFrame* frame = place(row.caption, {row.left, row.top}, kWideFrame);
        Views& v = views_[static_cast<int>(row.reg)];
        addByteLeds(frame, v, row.name, row.reg);
        for (const FlagLetter& flag : kFlagLetters) {
            const QPoint at(kBit7Left + (7 - flag.bit) * kBitPitch, kValueTop);
            PanelLabel* letter =
                addLabel(frame, QString(), at, kLedSize, flag.letter ? flag.letter : "V");
            letter->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // Only the P/V letter is kept in a member, because RegisterChanged rewrites it; the
            // other letters stay as built.
            if (!flag.letter) {
                letter->setObjectName(row.reg == Reg::F ? "RegFPVLabel" : "RegFtPVLabel");
                (row.reg == Reg::F ? RegFPVLabel_ : RegFtPVLabel_) = letter;
            }
        }
    }

    for (const ByteFrame& row : kPrimedBytes) {
        PanelFrame* frame = place(row.caption, {row.left, row.top}, kNarrowFrame);
        Views& v = views_[static_cast<int>(row.reg)];
        const QString name = row.name;
        v.dec = addValueLabel(frame, "Reg" + name + "DecValue", {75, kValueTop},
                              kPrimedHexLeft - 75 - kLabelGap, "0", keyOf(row.name, "dec"), 0);
        v.hex = addValueLabel(frame, "Reg" + name + "HexValue", {kPrimedHexLeft, kValueTop},
                              kNarrowFrame - kPrimedHexLeft - kLabelGap, "00",
                              keyOf(row.name, "hex"), kByteHexOffset);
    }

    // k must stay the pair number that pairOf returns, as showPair reaches pairs_[k] and kPairs[k]
    // by it.
    for (int k = 0; k < 6; ++k) {
        const WordFrame& row = kPairs[k];
        const bool primed = row.prefix == nullptr;
        const int width = primed ? kNarrowFrame : kWideFrame;
        const int hexLeft = primed ? kPrimedPairHexLeft : kPairHexLeft;
        PanelFrame* frame = place(row.caption, {row.left, row.top}, width);
        const QString name = row.name;
        PairViews& p = pairs_[k];
        p.dec = addValueLabel(frame, "Reg" + name + "DecValue", {75, kValueTop},
                              hexLeft - 75 - kLabelGap, "0", keyOf(row.name, "dec"), 0);
        p.hex = addValueLabel(frame, "Reg" + name + "HexValue", {hexLeft, kValueTop},
                              width - hexLeft - kLabelGap, "0000", keyOf(row.name, "hex"),
                              kWordHexOffset);
        // For a primed pair p.word stays unset, which showPair tests before writing the memory
        // word.
        if (!primed) {
            p.word =
                addValueLabel(frame, "Reg" + name + "IndexValue", {kMemoryWordLeft, kMemoryWordTop},
                              width - kMemoryWordLeft - kLabelGap, QString(row.prefix) + "0000",
                              keyOf(row.name, "idx"), kMemoryWordOffset);
        }
    }

    // IX, IY and SP are single 16-bit registers, so their labels live in views_ under their own
    // Reg and not in pairs_.
    for (const IndexFrame& row : kIndexRegisters) {
        PanelFrame* frame = place(row.caption, {row.left, kIndexTop}, kWideFrame);
        const QString name = row.caption;
        Views& v = views_[static_cast<int>(row.reg)];
        v.dec = addValueLabel(frame, "Reg" + name + "DecValue", {75, kValueTop},
                              kPairHexLeft - 75 - kLabelGap, "0", keyOf(row.caption, "dec"), 0);
        v.hex = addValueLabel(frame, "Reg" + name + "HexValue", {kPairHexLeft, kValueTop},
                              kWideFrame - kPairHexLeft - kLabelGap, "0000",
                              keyOf(row.caption, "hex"), kWordHexOffset);
        v.word =
            addValueLabel(frame, "Reg" + name + "IndexValue", {kMemoryWordLeft, kMemoryWordTop},
                          kWideFrame - kMemoryWordLeft - kLabelGap, QString(row.prefix) + "0000",
                          keyOf(row.caption, "idx"), kMemoryWordOffset);
    }

    // The bottom row: PC, the interrupt latches, I and R, the ports.
    {
        // PC shows only a hex value, and its entry key is the bare "pc" without a form.
        PanelFrame* frame = place("PC", {15, kBottomRowTop}, 675);
        views_[static_cast<int>(Reg::PC)].hex =
            addValueLabel(frame, "RegPCHexValue", {150, kValueTop}, 675 - 150 - kLabelGap, "0000",
                          "pc", kPCOffset);
    }
    {
        PanelFrame* frame = place("IFF", {720, kBottomRowTop}, 585);
        addLatch(frame, Reg::IFF1, "IFF1Bit", 90, "1");
        addLatch(frame, Reg::IFF2, "IFF2Bit", 300, "2");
    }
    {
        PanelFrame* frame = place("IMF", {1335, kBottomRowTop}, 585);
        addLatch(frame, Reg::IMFa, "IMFaBit", 90, "a");
        addLatch(frame, Reg::IMFb, "IMFbBit", 285, "b");
    }
    {
        PanelFrame* frame = place("I", {2205, kBottomRowTop}, kNarrowFrame);
        Views& v = views_[static_cast<int>(Reg::I)];
        v.dec = addValueLabel(frame, "RegIDecValue", {75, kValueTop},
                              kPrimedHexLeft - 75 - kLabelGap, "0", "i dec", 0);
        v.hex =
            addValueLabel(frame, "RegIHexValue", {kPrimedHexLeft, kValueTop},
                          kNarrowFrame - kPrimedHexLeft - kLabelGap, "00", "i hex", kIHexOffset);
    }
    {
        // R counts fetches; it is shown but not edited.
        PanelFrame* frame = place("R", {3390, kBottomRowTop}, kNarrowFrame);
        Views& v = views_[static_cast<int>(Reg::R)];
        v.dec =
            addLabel(frame, "RegRDecValue", {75, kValueTop}, kPrimedHexLeft - 75 - kLabelGap, "0");
        v.hex = addLabel(frame, "RegRHexValue", {kPrimedHexLeft, kValueTop},
                         kNarrowFrame - kPrimedHexLeft - kLabelGap, "00");
    }
    {
        PanelFrame* frame = place("IN Port", {4845, kBottomRowTop}, kNarrowFrame);
        // The index label shows the port's data byte and the two below it the port number;
        // InPortChanged fills them in that split. All three open the entry box.
        INPortIndexValue_ =
            addValueLabel(frame, "INPortIndexValue", {270, kLedTop}, kNarrowFrame - 270 - kLabelGap,
                          "(Port) = 00", "in idx", kPortByteOffset);
        INPortDecValue_ = addValueLabel(frame, "INPortDecValue", {75, kValueTop},
                                        kPrimedHexLeft - 75 - kLabelGap, "0", "in dec", 0);
        INPortHexValue_ = addValueLabel(frame, "INPortHexValue", {kPrimedHexLeft, kValueTop},
                                        kNarrowFrame - kPrimedHexLeft - kLabelGap, "00", "in hex",
                                        kPortHexOffset);
    }
    {
        // The OUT port's byte is what the last OUT wrote: shown, not edited.
        PanelFrame* frame = place("OUT Port", {6045, kBottomRowTop}, kNarrowFrame);
        OUTPortIndexValue_ = addLabel(frame, "OUTPortIndexValue", {270, kLedTop},
                                      kNarrowFrame - 270 - kLabelGap, "(Port) = 00");
        OUTPortDecValue_ = addValueLabel(frame, "OUTPortDecValue", {75, kValueTop},
                                         kPrimedHexLeft - 75 - kLabelGap, "0", "out dec", 0);
        OUTPortHexValue_ = addValueLabel(frame, "OUTPortHexValue", {kPrimedHexLeft, kValueTop},
                                         kNarrowFrame - kPrimedHexLeft - kLabelGap, "00", "out hex",
                                         kPortHexOffset);
    }
    {
        PanelFrame* clock = place("&Clock", {7245, 3825}, 2310, 945);
        lamps_[static_cast<int>(Lamp::M1)] = addLed(clock, "M1LED", {90, 240});
        addLabel(clock, QString(), {360, 255}, 450, "M1");
        SingleStep_ = new QPushButton("&Single step", clock);
        SingleStep_->setObjectName("SingleStep");
        SingleStep_->setGeometry(TwipsToPixels(QRect(QPoint(1050, 240), kButtonSize), this));
        SingleStep_->setEnabled(false);
        Speed_ = new QSlider(Qt::Horizontal, clock);
        Speed_->setObjectName("Speed");
        // The highest slider position is kStopped, so SetSpeed receives values from 0 to kStopped
        // inclusive.
        Speed_->setRange(0, RunControl::kStopped);
        Speed_->setSingleStep(1);
        Speed_->setPageStep(5);
        Speed_->setTickPosition(QSlider::TicksBelow);
        Speed_->setTickInterval(5);
        Speed_->setGeometry(TwipsToPixels(QRect(45, 585, 2235, 270), this));
    }

    addLabel(this, QString(), {3960, 90}, 2070, "Current Instruction");
    CurrentInstruction_ = addLabel(this, "CurrentInstruction", {3960, 300}, 2070,
                                   text(std::string(RunControl::kUnknownInstruction)));

    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(TwipsToPixels(QRect(QPoint(left, 3045), kButtonSize), this));
        return b;
    };
    BusRequest_ = button("BusRequest", "&Bus Req", 6045);
    Reset_ = button("Reset", "&Reset", 7230);
    NMI_ = button("NMI", "&NMI", 8415);
    // The caption starts 45 twips right of its 240-wide LED: Busack's LED is at 6105 and its text
    // at 6390.
    for (const LampPlace& row : kStatusLamps) {
        lamps_[static_cast<int>(row.lamp)] = addLed(this, row.name, {row.left, row.top});
        addLabel(this, QString(), {row.left + kLedSize + 45, row.top + 15}, 750, row.caption);
    }

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName("Timer1");
    // The precise type aims at millisecond accuracy, which Qt's default coarse type does not
    // promise. The timer is only set up here; TimerChanged sets the interval in use and starts it.
    Timer1_->setTimerType(Qt::PreciseTimer);
    Timer1_->setInterval(1);

    // One box serves all the editable labels; entryKey_ tells which value it stands for.
    EnterRegisterValue_ = new RegisterEntryBox(this);
    EnterRegisterValue_->setObjectName("EnterRegisterValue");
    EnterRegisterValue_->resize(TwipsToPixels(kBoxSize, this));
    // An explicit hide keeps the box from appearing together with the window, as child widgets
    // otherwise do.
    EnterRegisterValue_->hide();
    connect(EnterRegisterValue_, &RegisterEntryBox::commitRequested, this,
            &frmRegisters::commitEntry);
    connect(EnterRegisterValue_, &RegisterEntryBox::cancelRequested, this,
            &frmRegisters::cancelEntry);
}

void frmRegisters::buildMenus(MainForm& frame) {
    auto* file = new QMenu("&File", this);
    file->setObjectName("mnuFile");
    AddMenuItem(file, this, "mnuClose", "&Close", "Ctrl+F4", &frmRegisters::closeWindow);

    auto* view = new QMenu("&View", this);
    view->setObjectName("mnuView");
    auto* help = new QMenu("&Help", this);
    help->setObjectName("mnuHelp");
    // This window's own item: checked, and choosing it only brings the window
    // to the front, so the check stays.
    const ForwardedVariant ownItem[] = {{.item = &ForwardedItems::registers, .checked = true}};
    frame.addForwardedItems(file, view, help, ownItem);

    auto* window = new WindowListMenu(frame.mdiArea(), this);
    window->setObjectName("mnuWindow");

    auto* tools = new QMenu("&Tools", this);
    tools->setObjectName("mnuTools");
    struct BreakItem {
        const char* name;
        const char* caption;
        BreakOption option;
    };
    const BreakItem kBreakItems[] = {
        {"mnuINBreak", "Break before &IN", BreakOption::IN},
        {"mnuOUTBreak", "Break before &OUT", BreakOption::OUT},
        {"mnuRAMWriteBreak", "Break before RAM &Write", BreakOption::RAMWrite},
    };
    for (int k = 0; k < 3; ++k) {
        const BreakOption option = kBreakItems[k].option;
        QAction* item = AddMenuItem(tools, this, kBreakItems[k].name, kBreakItems[k].caption, "",
                                    [this, option] { run_.ToggleBreakBefore(option); });
        item->setCheckable(true);
        breakItems_[k] = item;
    }

    menus_ = {file, view, window, tools, help};
}

// Connects each control to a single call on run_. The handlers touch no widget themselves; the
// state comes back through the Changed methods.
void frmRegisters::bindRunControls() {
    connect(Timer1_, &QTimer::timeout, this, [this] { run_.TimerTick(); });
    connect(SingleStep_, &QPushButton::clicked, this, [this] { run_.SingleStep_Click(); });
    connect(BusRequest_, &QPushButton::clicked, this, [this] { run_.BusRequest_Click(); });
    connect(Reset_, &QPushButton::clicked, this, [this] { run_.Reset_Click(); });
    connect(NMI_, &QPushButton::clicked, this, [this] { run_.NMI_Click(); });
    // valueChanged also fires when code moves the slider, which is why SpeedChanged blocks signals
    // around its setValue.
    connect(Speed_, &QSlider::valueChanged, this,
            [this](int position) { run_.SetSpeed(position); });
}

// --- RegisterView ---------------------------------------------------------------

// An LED shows the image list's picture of a key, and keeps the key as its
// "picture" property.
void frmRegisters::showPicture(PanelLabel* led, bool lit) {
    const QString key = lit ? QStringLiteral("LEDon") : QStringLiteral("LEDoff");
    led->setPixmap(ImageList1.picture(key));
    led->setProperty("picture", key);
}

void frmRegisters::showLeds(Views& views, int value) {
    // An unchanged value costs nothing; otherwise only LEDs whose bit differs are repainted. From
    // 41H to 43H that is bit 1 alone.
    if (views.shownLeds == value) return;
    for (int bit = 0; bit < views.ledCount; ++bit) {
        const bool lit = value >> bit & 1;
        // A negative shownLeds means that no value has been shown yet, so each LED is painted.
        if (views.shownLeds < 0 || (views.shownLeds >> bit & 1) != lit) {
            showPicture(views.leds[bit], lit);
        }
    }
    views.shownLeds = value;
}

void frmRegisters::showPair(int pair) {
    const RegisterFile& regs = machine_.regs;
    static constexpr Reg kHigh[] = {Reg::B, Reg::D, Reg::H, Reg::Bt, Reg::Dt, Reg::Ht};
    static constexpr Reg kLow[] = {Reg::C, Reg::E, Reg::L, Reg::Ct, Reg::Et, Reg::Lt};
    // Shift binds tighter than or: B = 12H and C = 34H give 1234H.
    const int value = regs.value(kHigh[pair]) << 8 | regs.value(kLow[pair]);
    PairViews& p = pairs_[pair];
    p.dec->setText(text(pair < 3 ? SignedWordForm(value) : PlainDecimal(value)));
    p.hex->setText(text(HexForm(value, 4)));
    if (p.word) p.word->setText(text(MemoryWordText(kPairs[pair].prefix, machine_.ram, value)));
}

// Repaints what shows one register: its own labels or LEDs first, then the frame of the pair it is
// half of. A change of B thus updates the B frame and the BC frame.
void frmRegisters::RegisterChanged(Reg reg) {
    const RegisterFile& regs = machine_.regs;
    Views& v = views_[static_cast<int>(reg)];
    const int value = regs.value(reg);
    switch (reg) {
        case Reg::A:
        case Reg::B:
        case Reg::C:
        case Reg::D:
        case Reg::E:
        case Reg::H:
        case Reg::L:
            v.dec->setText(text(SignedByteForm(value)));
            v.hex->setText(text(HexForm(value, 2)));
            showLeds(v, value);
            break;
        case Reg::F:
        case Reg::Ft:
        case Reg::IFF1:
        case Reg::IFF2:
        case Reg::IMFa:
        case Reg::IMFb: showLeds(v, value); break;
        case Reg::At:
        case Reg::Bt:
        case Reg::Ct:
        case Reg::Dt:
        case Reg::Et:
        case Reg::Ht:
        case Reg::Lt:
        case Reg::I:
        case Reg::R:
            v.dec->setText(text(PlainDecimal(value)));
            v.hex->setText(text(HexForm(value, 2)));
            break;
        case Reg::IX:
        case Reg::IY:
        case Reg::SP: {
            v.dec->setText(text(PlainDecimal(value)));
            v.hex->setText(text(HexForm(value, 4)));
            // These texts repeat the prefixes of kIndexRegisters and have to agree with them, or a
            // label would change its wording on its first repaint.
            const char* prefix = reg == Reg::IX   ? "(IX) = "
                                 : reg == Reg::IY ? "(IY) = "
                                                  : "(SP) = ";
            v.word->setText(text(MemoryWordText(prefix, machine_.ram, value)));
            break;
        }
        case Reg::PC: v.hex->setText(text(HexForm(value, 4))); break;
        case Reg::FPVLetter: RegFPVLabel_->setText(QString(QChar(regs.FPVLetter()))); break;
        case Reg::FtPVLetter: RegFtPVLabel_->setText(QString(QChar(regs.FtPVLetter()))); break;
    }
    if (const int pair = pairOf(reg); pair >= 0) showPair(pair);
}

void frmRegisters::LampChanged(Lamp lamp) {
    const int k = static_cast<int>(lamp);
    const bool lit = machine_.regs.lamp(lamp);
    // 1 stands for shown lit and 2 for shown dark, so an entry still at 0 matches neither and the
    // picture is set.
    if (shownLamps_[k] == (lit ? 1 : 2)) return;
    shownLamps_[k] = lit ? 1 : 2;
    showPicture(lamps_[k], lit);
}

void frmRegisters::InPortChanged() {
    const PortTables& ports = machine_.ports;
    // The number goes to the decimal and hex labels, the data byte to the "(Port) = " label above
    // them.
    INPortDecValue_->setText(text(PlainDecimal(ports.INPortNumber)));
    INPortHexValue_->setText(text(HexForm(ports.INPortNumber, 2)));
    INPortIndexValue_->setText(text(PortIndexText(ports.INPortData)));
}

void frmRegisters::OutPortChanged() {
    const PortTables& ports = machine_.ports;
    OUTPortDecValue_->setText(text(PlainDecimal(ports.OUTPortNumber)));
    OUTPortHexValue_->setText(text(HexForm(ports.OUTPortNumber, 2)));
    OUTPortIndexValue_->setText(text(PortIndexText(ports.OUTPortData)));
}

// --- RunView --------------------------------------------------------------------

void frmRegisters::TimerChanged() {
    // Changing the interval of a running timer takes effect on it directly, so start is needed
    // only for a stopped one.
    Timer1_->setInterval(run_.TimerInterval());
    if (!run_.TimerEnabled()) {
        Timer1_->stop();
    } else if (!Timer1_->isActive()) {
        Timer1_->start();
    }
}

void frmRegisters::SingleStepChanged(bool takeFocus) {
    // Enabling comes before the focus request, because a disabled button cannot take the keyboard
    // focus.
    SingleStep_->setEnabled(run_.SingleStepEnabled());
    if (takeFocus && SingleStep_->isEnabled()) {
        SingleStep_->raise();
        SingleStep_->setFocus(Qt::OtherFocusReason);
    }
}

void frmRegisters::SpeedChanged() {
    // Without the blocker setValue would emit valueChanged and send the speed straight back to
    // run_.SetSpeed. It lifts at the end of the method.
    const QSignalBlocker quiet(Speed_);
    Speed_->setValue(run_.Speed());
}

void frmRegisters::CurrentInstructionChanged() {
    CurrentInstruction_->setText(text(run_.CurrentInstruction()));
}

void frmRegisters::BreakBeforeChanged() {
    static constexpr BreakOption kOptions[] = {BreakOption::IN, BreakOption::OUT,
                                               BreakOption::RAMWrite};
    for (int k = 0; k < 3; ++k) breakItems_[k]->setChecked(run_.BreakBefore(kOptions[k]));
}

// --- clicks and the value entry ----------------------------------------------------

void frmRegisters::toggleBit(Reg reg, int bit) {
    ToggleRegisterBit(machine_, reg, bit);
}

// Points the shared box at a value: the key says what commitEntry will write, and the mode has to
// be set before typing starts, as the filter works on characters as they arrive.
void frmRegisters::openEntry(QPoint boxTwips, const std::string& key) {
    entryKey_ = key;
    // A key for which EntryModeOf gives no mode is filtered as hex.
    EnterRegisterValue_->setMode(EntryModeOf(key).value_or(EntryMode::Hex));
    EnterRegisterValue_->move(TwipsToPixels(boxTwips, this));
    EnterRegisterValue_->show();
    EnterRegisterValue_->raise();
    EnterRegisterValue_->setFocus(Qt::MouseFocusReason);
}

// Takes the typed text and the key, closes the box and leaves the decision to CommitRegisterEntry.
// A rejected entry only beeps: the box is hidden and cleared either way, so the value has to be
// typed again from its label.
void frmRegisters::commitEntry() {
    EnterRegisterValue_->hide();
    const std::string typed = EnterRegisterValue_->text().toStdString();
    // Takes the key and empties the member in one step, so no key is pending while the commit
    // runs.
    const std::string key = std::exchange(entryKey_, std::string());
    // A new PC goes through this callback to run_.EnterPC, so that the run control takes part in
    // the change.
    const EntryResult result =
        CommitRegisterEntry(machine_, key, typed, [this](int32_t pc) { run_.EnterPC(pc); });
    if (result == EntryResult::Rejected) QApplication::beep();
    EnterRegisterValue_->clear();
}

// Drops the text and the key without calling into machine_ or run_, so the register keeps its
// value.
void frmRegisters::cancelEntry() {
    EnterRegisterValue_->hide();
    EnterRegisterValue_->clear();
    entryKey_.clear();
}

void frmRegisters::closeWindow() {
    // As an MDI child the window sits in a QMdiSubWindow, which is what has to close, frame and
    // all. With another kind of parent, or none, qobject_cast gives null and the widget closes
    // itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

}  // namespace corvalis
