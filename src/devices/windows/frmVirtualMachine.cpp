/*
 * Puts up the launcher and keeps it to one window in the frame's MDI area. A button only hands its
 * role name to the frame, which does the opening, so nothing here knows the device window classes.
 */
#include "devices/windows/frmVirtualMachine.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "frame/MainForm.h"
#include "widgets/Twips.h"

namespace corvalis {

frmVirtualMachine::frmVirtualMachine(MainForm& frame) : frame_(frame) {
    setObjectName("frmVirtualMachine");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Virtual Machine");
    // The device windows register their openers with the frame under these roles.
    addButton("CTC", "&CTC", 60, "ctc");
    addButton("PIO", "&PIO", 1155, "pio");
    addButton("DART", "&DART", 2250, "dart");
    addButton("Latch", "&Latch", 3360, "latch");
}

QPushButton* frmVirtualMachine::addButton(const char* name, const char* caption, int left,
                                          const char* role) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(TwipsToPixels(QRect(left, 60, 990, 360), this));
    const QString r = QString::fromUtf8(role);
    // The role is captured as a QString of its own, so the click does not depend on the caller's
    // pointer.
    connect(button, &QPushButton::clicked, this, [this, r] { frame_.openWindow(r); });
    return button;
}

// Looks through the subwindows each time instead of keeping a pointer, which would dangle once a
// closed launcher deletes itself.
frmVirtualMachine* frmVirtualMachine::Loaded(MainForm& frame) {
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        if (auto* w = qobject_cast<frmVirtualMachine*>(sub->widget())) return w;
    }
    return nullptr;
}

void frmVirtualMachine::Show(MainForm& frame) {
    frmVirtualMachine* window = Loaded(frame);
    if (!window) {
        window = new frmVirtualMachine(frame);
        // An ordinary sizable child; its outer size is set as it loads.
        frame.showChild(window, TwipsToPixels(QSize(4530, 900), window));
        return;
    }
    frame.showChild(window);
}

}  // namespace corvalis
