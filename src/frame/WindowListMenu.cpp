/*
 * Builds a menu of the MDI area's subwindows, on construction and again before each opening, so
 * captions and the check mark are current when it shows.
 */
#include "frame/WindowListMenu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace corvalis {

WindowListMenu::WindowListMenu(QMdiArea* area, QWidget* parent)
    : QMenu(tr("&Window"), parent), area_(area) {
    connect(this, &QMenu::aboutToShow, this, &WindowListMenu::rebuild);
    rebuild();
}

void WindowListMenu::rebuild() {
    clear();
    if (!area_) return;
    const QList<QMdiSubWindow*> windows = area_->subWindowList();
    for (int k = 0; k < windows.size(); ++k) {
        QMdiSubWindow* sub = windows[k];
        const QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        // The first nine items get a digit mnemonic, such as &1.
        QAction* item = addAction(k < 9 ? QStringLiteral("&%1 %2").arg(k + 1).arg(caption) : caption);
        item->setCheckable(true);
        item->setChecked(sub == area_->activeSubWindow());
        // A window may close after the list is built; the QPointer is then null and choosing the
        // item does nothing.
        connect(item, &QAction::triggered, area_, [area = area_, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub) area->setActiveSubWindow(sub);
        });
    }
}

}  // namespace corvalis
