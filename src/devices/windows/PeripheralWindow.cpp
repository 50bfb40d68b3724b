#include "devices/windows/PeripheralWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "widgets/PanelFont.h"
#include "widgets/Twips.h"

namespace corvalis {

PeripheralWindow::PeripheralWindow(std::shared_ptr<PortPeripheral> peripheral, const char* caption,
                                   QSize clientTwips, QWidget* parent)
    : QWidget(parent), peripheral_(std::move(peripheral)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(caption));
    setFont(PanelFont(this));
    setFixedSize(TwipsToPixels(clientTwips, this));
    peripheral_->attachView(this);
}

PeripheralWindow::~PeripheralWindow() {
    if (peripheral_->view() == this) peripheral_->attachView(nullptr);
}

QRect PeripheralWindow::toPixels(QRect twips) const {
    return TwipsToPixels(twips, this);
}

QLineEdit* PeripheralWindow::addTitleBox(const QString& text, QRect twips) {
    auto* box = place(new QLineEdit(text, this), twips);
    box->setObjectName("Text1");
    titleBox_ = box;
    return box;
}

void PeripheralWindow::focusFirst(QWidget* control) {
    firstFocus_ = control;
}

// The order is set once the window stands in its frame: putting it into a
// subwindow builds the focus chain anew. A spontaneous show (the frame
// restored from its icon) leaves the focus where the user had it.
void PeripheralWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || !firstFocus_) return;
    if (titleBox_) QWidget::setTabOrder(firstFocus_, titleBox_);
    firstFocus_->setFocus();
}

QLabel* PeripheralWindow::addLabel(const QString& text, QRect twips) {
    return place(new QLabel(text, this), twips);
}

}  // namespace corvalis
