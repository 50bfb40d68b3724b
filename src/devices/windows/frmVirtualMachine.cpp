#include "devices/windows/frmVirtualMachine.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "devices/windows/CTCWindow.h"
#include "devices/windows/DARTWindow.h"
#include "devices/windows/LatchWindow.h"
#include "devices/windows/PIOWindow.h"
#include "frame/MainForm.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

// Each click of a button opens a new device of its kind.
constexpr DeviceKind kDeviceKinds[] = {
    {"CTC", "&CTC", 60, "ctc", [](MainForm& frame) { CTCWindow::Open(frame); }},
    {"PIO", "&PIO", 1155, "pio", [](MainForm& frame) { PIOWindow::Open(frame); }},
    {"DART", "&DART", 2250, "dart", [](MainForm& frame) { DARTWindow::Open(frame); }},
    {"Latch", "&Latch", 3360, "latch", [](MainForm& frame) { LatchWindow::Open(frame); }},
};

}  // namespace

std::span<const DeviceKind> frmVirtualMachine::DeviceKinds() {
    return kDeviceKinds;
}

frmVirtualMachine::frmVirtualMachine(MainForm& frame) : frame_(frame) {
    setObjectName("frmVirtualMachine");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Virtual Machine");
    for (const DeviceKind& kind : kDeviceKinds) addButton(kind);
}

// The button opens its kind through the frame's opener, so the launcher
// keeps no link to what it opened.
QPushButton* frmVirtualMachine::addButton(const DeviceKind& kind) {
    auto* button = new QPushButton(QString::fromUtf8(kind.caption), this);
    button->setObjectName(QString::fromUtf8(kind.name));
    button->setGeometry(TwipsToPixels(QRect(kind.left, 60, 990, 360), this));
    const QString opener = QString::fromUtf8(kind.opener);
    connect(button, &QPushButton::clicked, this, [this, opener] { frame_.openWindow(opener); });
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
