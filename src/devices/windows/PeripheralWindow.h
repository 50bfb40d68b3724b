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
    void showEvent(QShowEvent* event) override;
    // The editable title box Text1 at the top, filled with text; nothing reads it.
    QLineEdit* addTitleBox(const QString& text, QRect twips);
    // Puts control before the title box in the focus order, so that the
    // window opens with the focus on the control that takes the user's input
    // and typing never renames the window by accident.
    void focusFirst(QWidget* control);
    QLabel* addLabel(const QString& text, QRect twips);

private:
    std::shared_ptr<PortPeripheral> peripheral_;
    QLineEdit* titleBox_ = nullptr;
    QWidget* firstFocus_ = nullptr;
};

}  // namespace corvalis
