#include "devices/windows/ToolWindow.h"

#include <QMdiSubWindow>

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
    sub->show();
}

}  // namespace corvalis
