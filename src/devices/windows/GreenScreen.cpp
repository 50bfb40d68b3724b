#include "devices/windows/GreenScreen.h"

#include <QLabel>

#include "devices/windows/GreenScreenGlass.h"
#include "devices/windows/ReadyDelayBox.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

constexpr int kGlassTop = 390;    // twips
constexpr int kGlassLeft = 45;    // centred in the 100 twips of width added
constexpr int kExtraWidth = 100;  // the window beyond the glass
constexpr int kExtraHeight = 400;

}  // namespace

// The window's size follows the glass, which follows the face; the base
// class's fixed size is replaced once the glass is made.
GreenScreen::GreenScreen(std::shared_ptr<GreenScreenTerminal> terminal, QWidget* parent)
    : PeripheralWindow(terminal, "Green Screen", QSize(6000, 4000), parent), terminal_(*terminal) {
    setObjectName("GreenScreen");
    QFont small = font();
    small.setPointSizeF(8.25);
    auto* label = addLabel("Ready Delay", QRect(60, 75, 945, 255));
    label->setFont(small);
    readyDelay_ = place(new ReadyDelayBox(terminal_, this), QRect(1035, 45, 900, 285));
    readyDelay_->setFont(small);
    glass_ = new GreenScreenGlass(terminal_, this);
    glass_->move(TwipsToPixelsX(kGlassLeft, this), TwipsToPixelsY(kGlassTop, this));
    glass_->setFocusProxy(readyDelay_);
    setFixedSize(glass_->width() + TwipsToPixelsX(kExtraWidth, this),
                 glass_->height() + TwipsToPixelsY(kExtraHeight, this));
}

void GreenScreen::PeripheralChanged() {
    glass_->update();
}

}  // namespace corvalis
