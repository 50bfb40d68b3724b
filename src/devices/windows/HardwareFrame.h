#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

#include "widgets/PanelFrame.h"

class QCheckBox;
class QComboBox;

namespace corvalis {

class ChainDevice;
class DeviceBase;
class DeviceImageList;
class PanelLabel;

// Where the controls of a Hardware frame stand, in twips: the frame in its
// window, the rest from the frame's top left.
struct HardwareLayout {
    QRect frame;
    QPoint legend;    // "1 0", at the left end of the switch row
    QPoint switches;  // the leftmost switch (the highest address bit)
    int switchPitch = 150;
    QPoint decoderLabel;  // "Address Decoder", under the switch row
    QRect address;        // the address text, HH (d)
    QPoint addressSet;    // the "&Set" box
    QRect priority;       // the priority list; "Priority" under it (PIO, CTC, DART)
};

// The frame "Hardware" of a device window: the address decoder's DIP
// switches `Image1`, their legend, the address text and the "&Set" box
// `AddressSet`, and on a chip in the daisy chain the priority list
// `PriorityList`. Its caption stands in the border, as on the windows' other
// frames. It presents the device's decoder and slot and passes the
// clicks on to it; the window calls its show functions from its view.
class HardwareFrame : public PanelFrame {
    Q_OBJECT
public:
    // addressName names the address text: "AddressLabel", or "Label2" on the
    // latch. chain is null for a device outside the daisy chain.
    HardwareFrame(DeviceBase& device, ChainDevice* chain, const HardwareLayout& layout,
                  const DeviceImageList& images, const QString& addressName, QWidget* window);

    void showAddress();
    void showAddressSet();
    void showPriorityList();

    PanelLabel* addressLabel() const { return address_; }

signals:
    // A click on the address text (the PIO and CTC open the hex box there).
    void addressClicked();

private:
    DeviceBase& device_;
    ChainDevice* chain_;
    const DeviceImageList& images_;
    std::vector<PanelLabel*> switches_;
    PanelLabel* address_ = nullptr;
    QCheckBox* addressSet_ = nullptr;
    QComboBox* priority_ = nullptr;
};

}  // namespace corvalis
