#pragma once

#include <QWidget>

namespace corvalis {

// Eight round lamps in a row, bit 7 at the left, each lit red for a 1 bit
// of the value and dark for a 0: a byte read at a glance.
class LampRow : public QWidget {
    Q_OBJECT
public:
    explicit LampRow(QWidget* parent);

    int value() const { return value_; }
    bool lit(int bit) const { return (value_ >> bit) & 1; }
    void setValue(int value);

    // The lamp of bit's centre, in the widget.
    QPointF lampCentre(int bit) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int value_ = 0;
};

}  // namespace corvalis
