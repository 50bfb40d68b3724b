/*
 * Turns a peripheral kind into a working pair of peripheral and window. The switch picks the two
 * types, one template makes both and joins them, and every kind but None then takes the same path
 * into the frame and on to the tool-window look.
 */
#include "devices/windows/PeripheralWindows.h"

#include "devices/windows/BitControlLine.h"
#include "devices/windows/GreenScreen.h"
#include "devices/windows/InputLineObject.h"
#include "devices/windows/KeyboardObject.h"
#include "devices/windows/LEDLineObject.h"
#include "devices/windows/SegmentLEDObject.h"
#include "devices/windows/ToolWindow.h"
#include "frame/MainForm.h"

namespace corvalis {

namespace {

// The window gets the same shared pointer that is returned, so window and caller each hold the
// peripheral and either may let go first.
template <class Window, class Peripheral>
OpenedPeripheral make() {
    auto peripheral = std::make_shared<Peripheral>();
    return {peripheral, new Window(peripheral)};
}

}  // namespace

OpenedPeripheral OpenPeripheral(MainForm& frame, PeripheralKind kind) {
    OpenedPeripheral opened;
    switch (kind) {
        case PeripheralKind::None: return opened;
        case PeripheralKind::InputLine:
            opened = make<InputLineObject, InputLinePeripheral>();
            break;
        case PeripheralKind::LedLine: opened = make<LEDLineObject, LedLinePeripheral>(); break;
        case PeripheralKind::SegmentLed:
            opened = make<SegmentLEDObject, SegmentLedPeripheral>();
            break;
        case PeripheralKind::BitControlLine:
            opened = make<BitControlLine, BitControlLinePeripheral>();
            break;
        case PeripheralKind::GreenScreen: opened = make<GreenScreen, GreenScreenTerminal>(); break;
        case PeripheralKind::Keyboard: opened = make<KeyboardObject, KeyboardPeripheral>(); break;
    }
    // None has returned above, so a window exists here.
    ShowAsToolWindow(frame.showChild(opened.window));
    return opened;
}

}  // namespace corvalis
