#pragma once

#include <QDialog>
#include <cstdint>

#include "memory/SegmentRange.h"

class QLabel;
class QPushButton;

namespace corvalis {

class CommonDialog;
class HexAddressBox;
class Machine;

// The Save Segment dialog: saves the RAM of an inclusive address range to a
// segment file. Modal, centred on the screen, with no close box; Cancel is
// both the default and the cancel button, so Enter and Esc press it.
class frmSaveSegment : public QDialog {
    Q_OBJECT
public:
    frmSaveSegment(Machine& machine, CommonDialog& fileDialog, QWidget* parent = nullptr);

    // The range's properties: each sets its end, shows it in its box and
    // drags the other end along when the range would be out of order.
    void SetStartAddress(int32_t address);
    void SetStopAddress(int32_t address);
    const SegmentRange& range() const { return range_; }

    // The Save button: asks for the file and writes the segment. A cancelled
    // file dialog leaves this dialog open; a failed write says why and leaves
    // it open too; a successful one closes it.
    void SaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Machine& machine_;
    CommonDialog& fileDialog_;
    SegmentRange range_;

    QLabel* Label1;
    QLabel* Label2;
    HexAddressBox* Address[2];
    QPushButton* Save;
    QPushButton* Cancel;
};

}  // namespace corvalis
