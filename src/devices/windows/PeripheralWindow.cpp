#include "devices/windows/PeripheralWindow.h"

#include <QLabel>
#include <QLineEdit>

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
    return box;
}

QLabel* PeripheralWindow::addLabel(const QString& text, QRect twips) {
    return place(new QLabel(text, this), twips);
}

}  // namespace corvalis
