#pragma once

#include <QLabel>

namespace corvalis {

// A label of a panel window: a value, a caption or an LED picture. Emits
// clicked on a left-button press, as the panels' value labels and LEDs
// answer a click at once.
class PanelLabel : public QLabel {
    Q_OBJECT
public:
    explicit PanelLabel(QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace corvalis
