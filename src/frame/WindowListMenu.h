#pragma once

#include <QMenu>

class QMdiArea;

namespace corvalis {

// The "&Window" menu of a child window: lists the frame's child windows by
// caption, the active one checked; choosing one brings it to the front.
// The list is built afresh each time the menu opens.
class WindowListMenu : public QMenu {
    Q_OBJECT
public:
    WindowListMenu(QMdiArea* area, QWidget* parent);

private:
    void rebuild();

    QMdiArea* area_;
};

}  // namespace corvalis
