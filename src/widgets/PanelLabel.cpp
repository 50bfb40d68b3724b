#include "widgets/PanelLabel.h"

#include <QMouseEvent>

namespace corvalis {

PanelLabel::PanelLabel(QWidget* parent) : QLabel(parent) {
    // Opaque: a new value repaints the label alone, not the frame behind it.
    setAutoFillBackground(true);
}

void PanelLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

}  // namespace corvalis
