#pragma once

#include <QPolygonF>
#include <QWidget>

namespace corvalis {

// A 7-segment digit with its decimal point on black, drawn as bevelled bars:
// segment i is red while lit, dark grey otherwise. Segments are numbered
// as SegmentLedPeripheral wires them (0 top, 1 upper right, 2 upper left,
// 3 middle, 4 lower right, 5 lower left, 6 bottom, 7 the point).
class SegmentDigit : public QWidget {
    Q_OBJECT
public:
    explicit SegmentDigit(QWidget* parent);

    // Bit i of mask lights segment i.
    void setLit(int mask);
    int litMask() const { return mask_; }

    // Segment i's outline in the widget (the point's is its bounding square).
    QPolygonF segmentShape(int segment) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mask_ = 0xFF;
};

}  // namespace corvalis
