#pragma once

#include <QWidget>
#include <memory>

#include "devices/PeripheralView.h"
#include "devices/PortPeripheral.h"

class QLabel;
class QLineEdit;

namespace corvalis {

// What every peripheral window shares: it follows its peripheral while it is
// open and shares it with the device, so the peripheral goes on working when
// the window is closed by hand (unseen) and the window goes on working when
// the device has gone. A fixed client size in twips; places in twips.
class PeripheralWindow : public QWidget, public PeripheralView {
    Q_OBJECT
public:
    ~PeripheralWindow() override;

    const std::shared_ptr<PortPeripheral>& peripheral() const { return peripheral_; }

protected:
    PeripheralWindow(std::shared_ptr<PortPeripheral> peripheral, const char* caption,
                     QSize clientTwips, QWidget* parent);

    // Puts child at a place given in twips.
    template <class W>
    W* place(W* child, QRect twips) {
        child->setGeometry(toPixels(twips));
        return child;
    }
    QRect toPixels(QRect twips) const;
    // The editable title box Text1 at the top, filled with text; nothing reads it.
    QLineEdit* addTitleBox(const QString& text, QRect twips);
    QLabel* addLabel(const QString& text, QRect twips);

private:
    std::shared_ptr<PortPeripheral> peripheral_;
};

}  // namespace corvalis
