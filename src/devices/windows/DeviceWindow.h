#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

#include "devices/windows/DeviceImageList.h"

class QMdiSubWindow;

namespace corvalis {

class DeviceBase;
class MainForm;
class PanelLabel;

// What every device window shares: it owns its device (the device's
// std::shared_ptr, so a peripheral's weak link dies with the window), shows
// itself as a fixed-size tool window of the frame without minimize and
// maximize buttons, and unloads the device when it closes. Its image list
// holds the LED and DIP switch pictures.
//
// How a chip's window plugs in: derive from DeviceWindow and from the chip's
// view (PIOView); build the controls in the constructor, with a
// HardwareFrame for the address decoder and priority list and, on the PIO
// and CTC, a HexEntryBox; attach itself to the device and then Load it; in
// the view's AddressChanged, AddressSetChanged and PriorityListChanged call
// the HardwareFrame's show functions.
class DeviceWindow : public QWidget {
    Q_OBJECT
public:
    // The room a tool window's caption and borders take of its outer size.
    static constexpr QSize kToolWindowChrome{90, 345};
    // An LED's square, in twips.
    static constexpr int kLedTwips = 240;

    // clientTwips: the window's inside.
    DeviceWindow(std::shared_ptr<DeviceBase> device, const QString& caption, QSize clientTwips);
    ~DeviceWindow() override;

    // Puts the window into the frame as a tool window and shows it.
    QMdiSubWindow* showIn(MainForm& frame);

protected:
    void closeEvent(QCloseEvent* event) override;

    // The window's pictures: the LEDs and the DIP switches.
    const DeviceImageList& images() const { return ImageList1; }
    // An LED or a label at twips in parent (the window or a frame of it).
    PanelLabel* addLed(QWidget* parent, const QString& name, QPoint twips);
    PanelLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QRect twips);
    void showLed(PanelLabel* led, bool lit) const;

private:
    std::shared_ptr<DeviceBase> device_;
    DeviceImageList ImageList1;
};

}  // namespace corvalis
