#include "app/WindowSetup.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

#include "assembler/windows/ListingWindowView.h"
#include "assembler/windows/frmAssemblerSource.h"
#include "devices/windows/frmVirtualMachine.h"
#include "disassembly/DisassemblerState.h"
#include "disassembly/windows/frmDisassemble.h"
#include "frame/MainForm.h"
#include "memory/windows/Memory.h"
#include "runcontrol/windows/frmRegisters.h"

namespace corvalis {

namespace {

// The Registers window: one at a time. Opening it when it is not loaded
// creates it, which powers the processor on; otherwise it comes to the front.
void openRegisters(MainForm& frame, QPointer<frmRegisters>& window) {
    if (window) {
        frame.showChild(window);
        return;
    }
    window = new frmRegisters(frame);
    // A fixed-size tool window: small caption, a close box and nothing else.
    frame.showChild(window, {},
                    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

}  // namespace

void InstallWindows(MainForm& frame) {
    frame.setOpener("memory", [&frame] { Memory::Show(frame); });
    frame.setOpener("machine", [&frame] { frmVirtualMachine::Show(frame); });
    for (const DeviceKind& kind : frmVirtualMachine::DeviceKinds()) {
        frame.setOpener(kind.opener, [&frame, open = kind.open] { open(frame); });
    }
    frame.setOpener("registers", [&frame, window = QPointer<frmRegisters>()]() mutable {
        openRegisters(frame, window);
    });
    // The disassembly window's range and last search outlive the window.
    frame.setOpener("disassemble", [&frame, state = std::make_shared<DisassemblerState>()] {
        frmDisassemble::Show(frame, *state);
    });
    // Every source window's assemblies show in the one listing window, whose
    // last search outlives it.
    auto listing = std::make_shared<ListingWindowView>(frame);
    frame.setOpener("listing", [listing] { listing->Window(true); });
    frame.setSourceWindowMaker([&frame, listing](const QString& windowId) -> QWidget* {
        return new frmAssemblerSource(frame, windowId, listing.get());
    });
}

}  // namespace corvalis
