#include "devices/windows/ToolWindow.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>

namespace corvalis {

namespace {

constexpr double kCaptionPoints = 7.0;

}  // namespace

// The window inside keeps its own lettering: it sets its font itself, and
// a font set on a widget is not replaced by its parent's.
void ShowAsToolWindow(QMdiSubWindow* sub) {
    sub->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont caption = sub->font();
    caption.setPointSizeF(kCaptionPoints);
    sub->setFont(caption);
    // The system menu would inherit the caption's lettering; it keeps a menu's.
    if (QMenu* menu = sub->systemMenu()) menu->setFont(QApplication::font(menu));
    sub->show();
}

}  // namespace corvalis
