#pragma once

#include <QPointer>
#include <memory>

#include "devices/PeripheralKind.h"
#include "devices/windows/PeripheralWindow.h"

namespace corvalis {

class MainForm;

// A peripheral of kind just opened by a device: the peripheral, which the
// device keeps, and its window, which the device closes when another entry
// of its list is chosen (a null pointer once the user has closed it).
struct OpenedPeripheral {
    std::shared_ptr<PortPeripheral> peripheral;
    QPointer<PeripheralWindow> window;
};

// Makes a new peripheral of kind and shows its window in the frame as a
// fixed-size tool window; nothing for None.
OpenedPeripheral OpenPeripheral(MainForm& frame, PeripheralKind kind);

}  // namespace corvalis
