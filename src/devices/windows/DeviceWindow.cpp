#include "devices/windows/DeviceWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>

#include "devices/DeviceBase.h"
#include "devices/windows/ToolWindow.h"
#include "frame/MainForm.h"
#include "widgets/PanelFont.h"
#include "widgets/PanelLabel.h"
#include "widgets/Twips.h"

namespace corvalis {

DeviceWindow::DeviceWindow(std::shared_ptr<DeviceBase> device, const QString& caption,
                           QSize clientTwips)
    : QWidget(nullptr), device_(std::move(device)), ImageList1(qApp->devicePixelRatio()) {
    setWindowTitle(caption);
    setFont(PanelFont(this));
    // Opaque, so that an LED's repaint stops here.
    setAutoFillBackground(true);
    setFixedSize(TwipsToPixels(clientTwips, this));
}

// A window that goes without a close (the frame going) still gives its
// ports and slot back.
DeviceWindow::~DeviceWindow() {
    device_->Unload();
}

QMdiSubWindow* DeviceWindow::showIn(MainForm& frame) {
    QMdiSubWindow* sub = frame.showChild(this);
    ShowAsToolWindow(sub);
    return sub;
}

void DeviceWindow::closeEvent(QCloseEvent* event) {
    device_->Unload();
    QWidget::closeEvent(event);
}

PanelLabel* DeviceWindow::addLed(QWidget* parent, const QString& name, QPoint twips) {
    auto* led = new PanelLabel(parent);
    led->setObjectName(name);
    led->setAlignment(Qt::AlignCenter);
    led->setGeometry(TwipsToPixels(QRect(twips, QSize(kLedTwips, kLedTwips)), this));
    showLed(led, false);
    return led;
}

PanelLabel* DeviceWindow::addLabel(QWidget* parent, const QString& name, const QString& text,
                                   QRect twips) {
    auto* label = new PanelLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(TwipsToPixels(twips, this));
    return label;
}

// The picture's key stays on the LED, so that what it shows can be read back.
void DeviceWindow::showLed(PanelLabel* led, bool lit) const {
    led->setPixmap(ImageList1.led(lit));
    led->setProperty("picture", lit ? QStringLiteral("LEDon") : QStringLiteral("LEDoff"));
}

}  // namespace corvalis
